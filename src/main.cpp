/*
 * Hands control to PELVORN and returns its result as exit status.
 */
#include "pelvorn.h"

int main() { return PELVORN(); }

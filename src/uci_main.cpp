/*
 * Runs the engine through PELVORNUCI, whose return value becomes the exit status.
 */
#include "protocol/uci.h"

int main() { return PELVORNUCI(); }

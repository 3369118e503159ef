// A stream that the command reader takes for a terminal. The reader asks
// isatty() about the stream's fileno() which way to read; a program linked
// with -Wl,--wrap=isatty,--wrap=fileno and terminal_stand_in.cpp answers
// yes for this stream, and as the C library does for every other one.
//
// A real pseudo-terminal would also run the kernel's line editing over the
// bytes (erase and kill characters, carriage returns made line feeds, lines
// longer than its buffer cut); that is not the engine's code, and it would
// make a fuzz input mean something else than its bytes. The stand-in hands
// the reader the bytes as they are, as a terminal would in raw mode, and the
// end-to-end tests cover the reader on a real pseudo-terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The stand-in over ABYTES (which must outlive it), positioned at its start;
// an empty input stands at its end already. Each call closes the stream of
// the call before.
std::FILE* TERMINALSTANDIN(const std::uint8_t* ABYTES, std::size_t ASIZE);

// pelvorn-uci's "Debug Log File": opening the file a GUI names, and the
// transcript written to it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// ---- The transcript ------------------------------------------------------------------

// Ends the transcript, if there is one. The engine's own log lines (APPLOG:
// a refused move's check notice) then go to a sink, /dev/null or else a
// temporary file, opened at the first call.
void CLOSEDEBUGLOG();

// Whether the sink could be opened.
bool HAVESINK();

// Starts the transcript on AFILE, where the engine's own log lines go too;
// false, and no transcript, for a nullptr.
bool STARTDEBUGLOG(std::FILE* AFILE);

// One line of the transcript, when there is one, flushed at once.
void TRANSCRIBE(std::string_view APREFIX, std::string_view ALINE);

// ---- The file ----------------------------------------------------------------------------

// Opens ANAME for a transcript, or the next free name after it when
// another engine holds it ("log.txt", then "log-2.txt" up to
// "log-100.txt"): each engine holds a lock on its file, taken before the
// file is emptied. Only a plain file on a file system for files is taken:
// never a device, a pipe, a directory, nor a file under /proc, /sys or
// /dev. nullptr when none can be had; ATAKEN gets the name opened.
std::FILE* OPENDEBUGLOG(const std::string& ANAME, std::string& ATAKEN);

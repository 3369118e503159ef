// pelvorn-uci's "Debug Log File": opening the file a GUI names.
#pragma once

#include <cstdio>
#include <string>

// Opens ANAME for a transcript, or the next free name after it when
// another engine holds it ("log.txt", then "log-2.txt" up to
// "log-100.txt"): each engine holds a lock on its file, taken before the
// file is emptied. Only a plain file on a file system for files is taken:
// never a device, a pipe, a directory, nor a file under /proc, /sys or
// /dev. nullptr when none can be had; ATAKEN gets the name opened.
std::FILE* OPENDEBUGLOG(const std::string& ANAME, std::string& ATAKEN);

// Product name and version, as shown in the log's banner and the feature line.
#pragma once

#define PELVORN_NAME "Pelvorn Velkarune 0.0.1"
#define PELVORN_BUILD "build 2020-10-18 Velkarune 1.07.1"

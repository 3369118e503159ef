# Two builds of the same sources: build/64/pelvorn and build/32/pelvorn.
CMAKE_BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build64 build32 test play setup clean

all: build64 build32

build/64/CMakeCache.txt:
	cmake -S . -B build/64 -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) -DCMAKE_CXX_FLAGS=-m64

build/32/CMakeCache.txt:
	cmake -S . -B build/32 -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) -DCMAKE_CXX_FLAGS=-m32

build64: build/64/CMakeCache.txt
	cmake --build build/64 -j $(JOBS)

build32: build/32/CMakeCache.txt
	cmake --build build/32 -j $(JOBS)

clean:
	rm -rf build

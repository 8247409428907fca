#pragma once

// Memory that runs out on purpose, for a test program that links allocation_failure.cpp: it
// replaces the program's operator new, which then fails (std::bad_alloc) once, at the next
// allocation that a thread other than the calling one makes with the throwing forms of new.
// Every other allocation, and each after that one, is the system's.
void failNextAllocationOffThisThread();

// Whole files as byte strings, for tests that write fixtures and read results.
#ifndef ZX_TESTS_SUPPORT_FILES_H
#define ZX_TESTS_SUPPORT_FILES_H

#include <string>

// The whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

#endif

/*
 * Reads and writes whole files in binary mode, so bytes pass through unchanged.
 */
#include "tests/support/files.h"

#include <fstream>
#include <sstream>

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    // Copies the stream buffer whole; an unopened file copies nothing.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

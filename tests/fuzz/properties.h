// What must hold for any file the game's three loaders of its own formats are
// given, whatever its bytes. The fuzz targets check each input they make; the
// replay test checks the game's data files and the inputs kept in
// tests/fuzz/regressions/. Each returns "" when everything holds, else what
// broke. `data` must be a heap buffer of exactly `size` bytes, as libFuzzer
// gives, so that the sanitizers catch a read past its end.
#ifndef ZX_TESTS_FUZZ_PROPERTIES_H
#define ZX_TESTS_FUZZ_PROPERTIES_H

#include <cstddef>
#include <string>

// Image archives: every image the index lists (up to 64) is refused with a
// reason and no buffer, or decoded within the size limits from its own
// record: the file cut right after the image's last code decodes to the same
// pixels, cut one byte earlier the image is refused. A decoded image
// re-encodes and decodes to the same pixels.
std::string CheckArchive(const unsigned char* data, size_t size);

// The level file: refused with a reason and a cleared table, or accepted
// within the limits the waves rely on (wave and enemy counts, ship types,
// paths, backdrops), with the records the file does not fill left empty, and
// the table written back as bytes giving the file's own bytes.
std::string CheckLevel(const unsigned char* data, size_t size);

// The high-score file: the table formats back to the file's first 70 bytes
// (entries a short file does not hold empty), every entry's initials end in a
// zero byte, and a table in order stays in order when a score is inserted.
std::string CheckScores(const unsigned char* data, size_t size);

#endif

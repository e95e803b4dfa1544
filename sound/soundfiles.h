// What the game checks in a sound effect or music file before the mixer sees
// it: the mixer's conversion set-up trusts the header it is given, and a WAV
// that claims no channels or no rate brings it down.
#ifndef ZX_SOUND_SOUNDFILES_H
#define ZX_SOUND_SOUNDFILES_H

#include <cstddef>

// The sample rates a sound may have; the mixer converts them to its own.
enum { SOUND_RATE_MIN = 4000, SOUND_RATE_MAX = 192000 };

// Why a WAV file's bytes are unfit for the mixer, or nullptr when they are
// fit: 8- or 16-bit PCM, mono or stereo, a rate within the bounds above, and
// a data chunk, after the format chunk, that lies inside the file.
const char* WavFault(const unsigned char* data, size_t size);

// The bytes of a music file that OggFault looks at: the first page's header,
// its segment table and the start of the Vorbis identification header.
enum { OGG_HEAD_BYTES = 27 + 255 + 16 };

// Why a music file whose first bytes are `head` (OGG_HEAD_BYTES of them, or
// the whole file when it is shorter) is not an Ogg Vorbis stream the mixer
// can play, or nullptr: the identification header must name Vorbis, mono or
// stereo and a rate within the bounds above.
const char* OggFault(const unsigned char* head, size_t size);

#endif

// The one place the stb_vorbis decoder is compiled (warnings off: not our code).
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

// stb's PNG encoder, a file of C that carries its own deflate: one that many
// have used, where a hand-written one would be ours to get right. Compiled on
// its own, apart from our warnings and checks, which are for our code.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

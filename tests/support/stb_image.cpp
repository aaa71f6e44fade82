// stb's PNG decoder, which reads back what our encoder writes. Compiled on
// its own, apart from our warnings and checks, which are for our code.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

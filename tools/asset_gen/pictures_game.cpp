#include "art.h"
#include "pictures.h"
std::vector<Picture> gamePictures() { return {}; }

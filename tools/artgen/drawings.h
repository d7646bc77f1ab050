#pragma once

#include <QImage>

// Each picture of the program, drawn from scratch. Nothing here is random, so every run gives the
// same pixels.

// The sky banner, 1024 x 105, designed for its on-screen size of 441 x 69.
QImage drawSky();

// The airliner sprite, 97 x 42, nose to the left, on the pure red key colour.
QImage drawPlane();

// The application icon, size x size: the airliner over a sky tile. At a scale above 1, the same
// design in scale times the pixels, for screens of that device pixel ratio.
QImage drawIcon(int size, int scale = 1);

// The advertisement, 105 x 120, or that in scale times the pixels.
QImage drawAdvert(int scale = 1);

// The author's portrait, 51 x 75, with red 0 in every pixel.
QImage drawPortrait();

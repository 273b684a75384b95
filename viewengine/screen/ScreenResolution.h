// The horizontal resolution of a device context, in pixels per inch.
#pragma once

class CDC;

int GLViewLogPixelsX(CDC* dc);

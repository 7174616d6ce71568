// Texts from the data that the game uses as printf formats: only the
// conversions each place expects may pass, with bounded widths.
#pragma once

#include <string>

// Collects the conversion letters of format in order ("%%" is none). False
// for a conversion of any other shape than flags, a width and a precision of
// at most three digits each, then a letter.
bool FormatConversions(const char* format, std::string* letters);

// Initials are virtual-key codes, one byte each, some above 127 (the OEM
// keys: ; = , - . / [ \ ] '). Wherever they leave the process as text (the
// API's JSON, the worker's verdict, the database's TEXT column) each code is
// the character of that number, written in UTF-8; ASCII stays as it is.
#pragma once

#include <optional>
#include <string>

std::string codesAsText(const std::string& codes);
// The codes back, or nothing when text holds a character above U+00FF or
// bytes that are not UTF-8 (no text codesAsText makes).
std::optional<std::string> textAsCodes(const std::string& text);

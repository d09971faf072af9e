// A strong ETag from a body's own digest: equal bodies, equal tags.
#pragma once

#include <string>

std::string bodyTag(const std::string& body);

// Boost.URL is compiled into the board from its headers (Debian packages
// no separate library for it in this version).
#include <boost/url/src.hpp>

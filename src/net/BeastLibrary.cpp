// Beast's compiled part (the HTTP parser, fields, errors), built once here rather than inline in every unit that
// uses Beast; every target that can use Beast links quorvel_net, which gives it BOOST_BEAST_SEPARATE_COMPILATION.
#include <boost/beast/src.hpp>

// Asio's compiled part (schedulers, reactors, error categories), built once here rather than inline in every unit
// that uses Asio; every target compiles with BOOST_ASIO_SEPARATE_COMPILATION through quorvel_platform.
#include <boost/asio/impl/src.hpp>

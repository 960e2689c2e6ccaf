// The compiled part of Asio's TLS layer, built once here; see platform/async/AsioLibrary.cpp.
#include <boost/asio/ssl/impl/src.hpp>

# The program's version, written once. The desktop build and the web build
# take it as their project version; C++ reads it as kProductVersion
# (src/platform/product.h), the page from the catalogue it loads.
set(MOMBARO_VERSION 1.03)

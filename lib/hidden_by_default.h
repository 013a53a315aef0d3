// The ARM build puts this in front of every C++ file. A hidden symbol is reached relative to the
// program counter, which works at any load address and before the address table is fixed up.
// -fvisibility=hidden would not do, as it leaves `extern` declarations alone.
#pragma once

#pragma GCC visibility push(hidden)

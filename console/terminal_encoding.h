// How the terminal encodes what is typed and shown: UTF-8, or raw code page 437 bytes (an
// ANSI-BBS client).
#pragma once

namespace mirelund {

enum class TerminalEncoding { Utf8, Cp437 };

}  // namespace mirelund

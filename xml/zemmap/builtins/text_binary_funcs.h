// Bytes as printable text and back ("string" and "binary" with an encoding
// name), and a message field written in its stored format ("formatString",
// "formatBinary").
#pragma once

class ZemMpFuncRegistry;
void zemMpRegisterTextBinaryFuncs(ZemMpFuncRegistry& registry);

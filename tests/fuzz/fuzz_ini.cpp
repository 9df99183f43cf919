// Fuzz target: an ini file from outside is decoded and parsed; what it gives writes out
// a text that reads back to itself, and every key it lists can be read.
#include "FuzzSupport.h"
#include "platform/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using brym::IniFile;
    IniFile ini;
    ini.parse(IniFile::decode(brym::fuzz::inputBytes(data, size)));
    const QString text = ini.toText();
    IniFile again;
    again.parse(text);
    if (again.toText() != text)
        abort();
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            if (!ini.hasKey(section, key))
                abort();
    return 0;
}

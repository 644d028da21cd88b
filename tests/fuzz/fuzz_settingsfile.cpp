// Any file read as settings must save as a complete file that reads back to the same values.
#include "FuzzCheck.h"
#include "files/SettingsData.h"
#include "files/SettingsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const SettingsData Base = SettingsData::factoryDefaults();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const SettingsFile::Decoded first = SettingsFile::decode(bytes, Base);
    require(first.itemsRead >= 0 && first.itemsRead <= SettingsFile::ItemCount, "item count out of range");

    const QByteArray saved = SettingsFile::encode(first.data);
    const SettingsFile::Decoded second = SettingsFile::decode(saved, Base);
    require(second.complete(), "a saved file is short of items");
    require(second.data == first.data, "saving and reading again changes the values");
    return 0;
}

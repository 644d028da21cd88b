// Any file read as presets must save as exactly ten records that read back to the same masks.
#include "FuzzCheck.h"
#include "common/LengthPrefixed.h"
#include "files/PresetFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const PresetFile::Masks masks = PresetFile::decode(bytes);
    const QByteArray saved = PresetFile::encode(masks);

    qsizetype pos = 0;
    QString record;
    for (int i = 0; i < Slots::PresetCount; ++i)
        require(LengthPrefixed::read(saved, pos, record), "a saved file is short of records");
    require(pos == saved.size(), "a saved file holds more than ten records");

    require(PresetFile::decode(saved) == masks, "saving and reading again changes the masks");
    return 0;
}

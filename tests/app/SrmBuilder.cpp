/*
 * Builds a save image in memory, writes it out and decodes fields from bytes read back; both
 * directions share FileOffset, so a slot and offset mean the same byte.
 */
#include "SrmBuilder.h"

#include <QDir>
#include <QFile>

SrmBuilder& SrmBuilder::Valid(int slot)
{
    static constexpr std::uint8_t kSignature[] = {0x54, 0x61, 0x6C, 0x65, 0xB0};
    for (int i = 0; i < 5; ++i)
        bytes[FileOffset(slot, i)] = kSignature[i];
    return *this;
}

SrmBuilder& SrmBuilder::Put(int slot, int offset, int width, std::uint32_t value)
{
    // Low byte first: 400 in two bytes at slot 1, offset 93 puts 0x90 at file byte 349 and 0x01 at
    // 350.
    for (int k = 0; k < width; ++k)
        bytes[FileOffset(slot, offset + k)] = static_cast<std::uint8_t>(value >> (8 * k));
    return *this;
}

SrmBuilder& SrmBuilder::Pattern()
{
    // Overwrites signatures and fields too, so call it before Valid and Put.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
    return *this;
}

QString SrmBuilder::WriteTo(const QTemporaryDir& dir, const QString& name) const
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> ReadBytes(const QString& path)
{
    QFile file(path);
    // FieldOf and SlotSum index without a bounds check, so this empty result must not reach them.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

std::uint32_t FieldOf(const std::vector<std::uint8_t>& file, int slot, int offset, int width)
{
    std::uint32_t value = 0;
    for (int k = 0; k < width; ++k)
        value |= std::uint32_t{file[SrmBuilder::FileOffset(slot, offset + k)]} << (8 * k);
    return value;
}

int SlotSum(const std::vector<std::uint8_t>& file, int slot)
{
    int sum = 0;
    // The inclusive bound counts the checksum byte at 2394.
    for (int i = 0; i <= 2394; ++i)
        sum += file[SrmBuilder::FileOffset(slot, i)];
    return sum % 256;
}

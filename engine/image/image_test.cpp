// mImage: the base slots and the unit conversions, composed through the virtual table.
#include "engine/image/image.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the position rule of a plain mImage and its conversions between time, units and bytes.
// Stream makes an object with a chosen format, which the tests hand to a unique_ptr because the
// caller owns it. A unit is one sample of one channel, so amounts pass from time through units to
// bytes, and a subclass that overrides one step must change the composed results as well.
mImage* Stream(DWORD rate, DWORD bits, DWORD channels) {
    auto* image = new mImage();
    image->streamFormat->rate = rate;
    image->streamFormat->bits = bits;
    image->streamFormat->channels = channels;
    return image;
}

TEST(ImageTest, NewImageHasNoPositionAndTheDefaultFormat) {
    mImage image;
    EXPECT_EQ(image.streamInfo->current, -1);
    EXPECT_EQ(image.streamInfo->itemCount, 0u);
    EXPECT_EQ(image.streamFormat->rate, 1u);
    EXPECT_EQ(image.streamFormat->bits, 8u);
    EXPECT_EQ(image.streamFormat->channels, 1u);
    EXPECT_EQ(image.SetPosition(5), -1);
    EXPECT_EQ(image.streamInfo->current, -1);
    EXPECT_EQ(image.Play(0, 0), 0);
    EXPECT_EQ(image.WriteStream(nullptr, 0), 1);
}

TEST(ImageTest, SetPositionAcceptsIndexesBelowItemCountOnly) {
    mImage image;
    image.streamInfo->itemCount = 3;
    EXPECT_EQ(image.SetPosition(2), 2);
    // A refused index leaves the position alone and returns the current one, here still 2.
    EXPECT_EQ(image.SetPosition(3), 2);
    EXPECT_EQ(image.SetPosition(-1), 2);  // compared unsigned
}

TEST(ImageTest, ConversionsFollowRateBitsAndChannels) {
    std::unique_ptr<mImage> mono(Stream(11025, 8, 1));
    // 500 ms at 11025 units per second is 5512.5, rounded up to 5513. The last two arguments are
    // seconds and minutes, so 0, 1, 1 below means 61 seconds.
    EXPECT_EQ(mono->TimeToUnits(500, 0, 0), 5513u);
    EXPECT_EQ(mono->UnitsToBytes(5513), 5513u);
    EXPECT_EQ(mono->BytesToTime(5513), 500u);
    EXPECT_EQ(mono->TimeToUnits(0, 1, 1), 61u * 11025u);

    std::unique_ptr<mImage> stereo(Stream(11025, 16, 2));
    // Both channels count: 2 x 11025 units in one second, each of 2 bytes.
    EXPECT_EQ(stereo->TimeToUnits(1000, 0, 0), 22050u);
    EXPECT_EQ(stereo->UnitsToBytes(22050), 44100u);
    EXPECT_EQ(stereo->BytesToUnits(44100), 22050u);
    EXPECT_EQ(stereo->TimeToBytes(1000, 0, 0), 44100u);
}

TEST(ImageTest, ToBytesAndFromBytesFollowTheUnits) {
    std::unique_ptr<mImage> image(Stream(11025, 16, 1));
    const struct {
        DWORD units, amount, bytes;
    } cases[] = {
        {kUnitsMilliseconds, 500, 11026},  // 5513 units of 2 bytes
        {kUnitsUnits, 500, 1000},
        {kUnitsBytes, 2000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(image->SetUnits(c.units), c.units);
        EXPECT_EQ(image->ToBytes(c.amount), c.bytes);
        EXPECT_EQ(image->FromBytes(c.bytes), c.amount);
    }
}

// A stream whose units are two bytes whatever the format: the composed conversions follow.
class WideUnits : public mImage {
public:
    DWORD UnitsToBytes(DWORD units) override { return units * 2; }
};

TEST(ImageTest, ComposedConversionsCallOverridesThroughTheVirtualTable) {
    WideUnits image;
    image.streamFormat->rate = 1000;
    // 10 ms at rate 1000 is 10 units; the override makes that 20 bytes, where the default 8-bit
    // format would give 10.
    EXPECT_EQ(image.TimeToBytes(10, 0, 0), 20u);
    image.SetUnits(kUnitsUnits);
    EXPECT_EQ(image.ToBytes(7), 14u);
}

TEST(ImageTest, ConversionsNeverDivideByZero) {
    // Rate, bits and channels are all 0, so a conversion that divides by one of them must return 0
    // instead.
    std::unique_ptr<mImage> image(Stream(0, 0, 0));
    EXPECT_EQ(image->UnitsToTime(100), 0u);
    EXPECT_EQ(image->BytesToUnits(100), 0u);
    EXPECT_EQ(image->BytesToTime(100), 0u);
}

}  // namespace

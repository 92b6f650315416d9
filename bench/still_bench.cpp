// Drawing speed of the still-picture codecs, in pictures per second: a 640x480 8-bit picture
// (the first frame of the generated test scene) held in memory as a BMP and as a PCX file and
// drawn whole into a 640x480 stage with ReadFrame, as a sprite draws it. Beside them: a plain
// memcpy of the same rows into the stage (the floor for a picture that needs no decoding), and,
// when libavcodec is available, ffmpeg's BMP and PCX decoders decoding the same files. Run
// with --benchmark_enable_random_interleaving=true --benchmark_repetitions=N to interleave.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/bmp/image_bmp.h"
#include "engine/pcx/image_pcx.h"
#include "headless/headless.h"
#include "testing/bmp_writer.h"
#include "testing/flc_fixture.h"
#include "testing/pcx_writer.h"

#ifdef VELMORA_HAVE_LIBAVCODEC
extern "C" {
#include <libavcodec/avcodec.h>
}
#endif

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The picture's rows, top row first.
const std::vector<std::vector<uint8_t>>& PictureRows() {
    static const std::vector<std::vector<uint8_t>> rows = [] {
        const flc::IndexedImage image = flcfix::SceneFrame(kWidth, kHeight, 0);
        std::vector<std::vector<uint8_t>> out;
        for (int y = 0; y < kHeight; ++y) {
            out.emplace_back(image.Row(y), image.Row(y) + kWidth);
        }
        return out;
    }();
    return rows;
}

const std::vector<uint8_t>& BmpBytes() {
    static const std::vector<uint8_t> file =
        fixtures::BmpFile(fixtures::BmpHeader{kWidth, kHeight, 8}, fixtures::BmpRamp(256),
                          fixtures::BmpRows(PictureRows(), 8));
    return file;
}

const std::vector<uint8_t>& PcxBytes() {
    static const std::vector<uint8_t> file = [] {
        fixtures::PcxHeader header;
        header.xmax = kWidth - 1;
        header.ymax = kHeight - 1;
        header.bytesPerLine = kWidth;
        return fixtures::PcxFile(header, fixtures::PcxEncode(PictureRows()),
                                 fixtures::PcxTrailer());
    }();
    return file;
}

void Report(benchmark::State& state, const std::vector<uint8_t>& file) {
    state.counters["pictures/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file bytes"] = double(file.size());
}

// The floor: the picture's rows copied into the stage's rows with memcpy.
void BM_MemcpyRows(benchmark::State& state) {
    headless::Install();
    mBitmap stage;
    stage.CreateSection(kWidth, kHeight, 8);
    const std::vector<uint8_t> pixels = fixtures::BmpRows(PictureRows(), 8);
    const SurfaceInfo& info = *stage.info;
    // A length the compiler cannot see, so that the library's memcpy runs rather than an
    // inline expansion of a copy of known size.
    size_t rowBytes = kWidth;
    benchmark::DoNotOptimize(rowBytes);
    for (auto _ : state) {
        // In file order (the bottom row first), so both sides move up through memory.
        for (int y = kHeight - 1; y >= 0; --y) {
            std::memcpy(info.topRow + ptrdiff_t(y) * info.pitch,
                        pixels.data() + size_t(kHeight - 1 - y) * rowBytes, rowBytes);
        }
        benchmark::ClobberMemory();
    }
    Report(state, BmpBytes());
}

template <class Codec>
void BM_ReadFrame(benchmark::State& state, const std::vector<uint8_t>& (*file)()) {
    headless::Install();
    mBitmap stage;
    stage.CreateSection(kWidth, kHeight, 8);
    const std::vector<uint8_t>& bytes = file();
    Codec codec;
    codec.OpenMemory(bytes.data(), LONG(bytes.size()));
    if (!codec.ReadHeader()) {
        state.SkipWithError("header refused");
        return;
    }
    codec.SetTarget(&stage);
    for (auto _ : state) {
        if (codec.ReadFrame(0, 0, nullptr) != 0) {
            state.SkipWithError("ReadFrame failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    codec.SetTarget(nullptr);
    Report(state, bytes);
}

BENCHMARK(BM_MemcpyRows);
void BM_BmpReadFrame(benchmark::State& state) {
    BM_ReadFrame<mImageBMP>(state, BmpBytes);
}
void BM_PcxReadFrame(benchmark::State& state) {
    BM_ReadFrame<mImagePCX>(state, PcxBytes);
}

BENCHMARK(BM_BmpReadFrame);
BENCHMARK(BM_PcxReadFrame);

#ifdef VELMORA_HAVE_LIBAVCODEC

// ffmpeg decoding the whole file as one packet (its image decoders take files whole).
void BM_Libavcodec(benchmark::State& state, AVCodecID id, const std::vector<uint8_t>& (*file)()) {
    const std::vector<uint8_t>& bytes = file();
    std::vector<uint8_t> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded.data(), bytes.data(), bytes.size());
    const AVCodec* codec = avcodec_find_decoder(id);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context || avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("libavcodec has no such decoder");
        avcodec_free_context(&context);
        return;
    }
    AVPacket* packet = av_packet_alloc();
    packet->data = padded.data();
    packet->size = int(bytes.size());
    AVFrame* frame = av_frame_alloc();
    for (auto _ : state) {
        avcodec_send_packet(context, packet);
        if (avcodec_receive_frame(context, frame) != 0) {
            state.SkipWithError("libavcodec refused the picture");
            break;
        }
        av_frame_unref(frame);
    }
    Report(state, bytes);
    av_frame_free(&frame);
    packet->data = nullptr;
    av_packet_free(&packet);
    avcodec_free_context(&context);
}

BENCHMARK_CAPTURE(BM_Libavcodec, bmp, AV_CODEC_ID_BMP, BmpBytes);
BENCHMARK_CAPTURE(BM_Libavcodec, pcx, AV_CODEC_ID_PCX, PcxBytes);

#endif

}  // namespace

BENCHMARK_MAIN();

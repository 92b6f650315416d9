// Decoding speed of the AVI codec over the run-length decompressor, in frames per second: a
// 320x240 movie of 60 frames (a key frame, then delta frames of shapes moving over a banded
// background) played from memory as a sprite plays it (SeekFrame to each next frame, then
// ReadFrame drawing into a stage of the frame's size; after the last frame the jump back to
// frame 0 decodes the key frame again). Beside it, when libavcodec is available, ffmpeg's
// run-length decoder decodes the same chunks in the same order.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/avi/image_avi.h"
#include "headless/headless.h"
#include "testing/avi_writer.h"

#ifdef VELMORA_HAVE_LIBAVCODEC
extern "C" {
#include <libavcodec/avcodec.h>
}
#endif

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 60;

struct Movie {
    std::vector<std::vector<uint8_t>> chunks;  // the run-length data of each frame
    std::vector<uint8_t> format;               // "strf": header and 256 colours
    std::vector<uint8_t> bytes;                // the whole file
};

// Frame i: horizontal bands of 16 colours, a box and a disc moving across them, and a
// striped bar growing along the bottom.
std::vector<uint8_t> Picture(int i) {
    std::vector<uint8_t> picture(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t c = uint8_t(16 + y / 15);
            const int bx = (i * 5) % (kWidth - 60), by = 30 + (i * 3) % 80;
            if (x >= bx && x < bx + 60 && y >= by && y < by + 40) {
                c = uint8_t(64 + (x - bx) / 4);
            }
            const int dx = x - (kWidth - 1 - (i * 4) % kWidth), dy = y - 150;
            if (dx * dx + dy * dy < 900) {
                c = uint8_t(128 + (i & 7));
            }
            if (y > 220 && x < i * 5 && (x / 3) % 2 == 0) {
                c = 200;
            }
            picture[size_t(y) * kWidth + size_t(x)] = c;
        }
    }
    return picture;
}

const Movie& TheMovie() {
    static const Movie movie = [] {
        Movie m;
        std::vector<uint8_t> previous;
        for (int i = 0; i < kFrames; ++i) {
            const std::vector<uint8_t> picture = Picture(i);
            m.chunks.push_back(fixtures::EncodeRle8(picture.data(), kWidth, kHeight,
                                                    i == 0 ? nullptr : previous.data()));
            previous = picture;
        }
        m.format = fixtures::VideoFormat(kWidth, kHeight, 8, BI_RLE8, 256);
        fixtures::AviMain main;
        main.totalFrames = kFrames;
        main.width = kWidth;
        main.height = kHeight;
        fixtures::AviStream video;
        video.handler = "mrle";
        video.format = m.format;
        fixtures::AviWriter writer(main, {video});
        for (int i = 0; i < kFrames; ++i) {
            writer.Chunk("00dc", m.chunks[size_t(i)], i == 0);
        }
        m.bytes = writer.Bytes();
        return m;
    }();
    return movie;
}

void Report(benchmark::State& state, int64_t frames) {
    const Movie& movie = TheMovie();
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["bytes/frame"] = double(movie.bytes.size()) / kFrames;
}

// With a stage of the frame's size each frame is drawn as a sprite draws it; with a stage of
// one pixel the drawing is clipped away and what is measured is the decoding into
// frameSurface, as libavcodec decodes into its frame.
void BM_AviReadFrame(benchmark::State& state, LONG stageWidth, LONG stageHeight) {
    headless::Install();
    const Movie& movie = TheMovie();
    mImageAVI avi;
    avi.OpenMemory(movie.bytes.data(), LONG(movie.bytes.size()));
    mBitmap stage(stageWidth, stageHeight, 8);
    avi.SetTarget(&stage);
    if (!avi.ReadHeader()) {
        state.SkipWithError("header refused");
        return;
    }
    LONG frame = 0;
    int64_t decoded = 0;
    for (auto _ : state) {
        avi.SeekFrame(frame, 0);
        if (avi.ReadFrame(0, 0, nullptr) == frame) {
            ++decoded;
        }
        frame = frame + 1 == kFrames ? 0 : frame + 1;
    }
    benchmark::DoNotOptimize(stage.info->topRow[0]);
    Report(state, decoded);
    avi.SetTarget(nullptr);
    avi.Close();
}

#ifdef VELMORA_HAVE_LIBAVCODEC

void BM_Libavcodec(benchmark::State& state) {
    const Movie& movie = TheMovie();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MSRLE);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->bits_per_coded_sample = 8;
    // The colours, as the AVI demuxer hands them over.
    const size_t colors = movie.format.size() - 40;
    context->extradata = static_cast<uint8_t*>(av_mallocz(colors + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(context->extradata, movie.format.data() + 40, colors);
    context->extradata_size = int(colors);
    if (avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("libavcodec refused the run-length decoder");
        avcodec_free_context(&context);
        return;
    }
    std::vector<std::vector<uint8_t>> padded;
    std::vector<AVPacket*> packets;
    for (const std::vector<uint8_t>& chunk : movie.chunks) {
        padded.emplace_back(chunk.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        std::memcpy(padded.back().data(), chunk.data(), chunk.size());
        AVPacket* packet = av_packet_alloc();
        packet->data = padded.back().data();
        packet->size = int(chunk.size());
        packets.push_back(packet);
    }
    packets[0]->flags |= AV_PKT_FLAG_KEY;
    AVFrame* frame = av_frame_alloc();
    size_t next = 0;
    int64_t decoded = 0;
    for (auto _ : state) {
        avcodec_send_packet(context, packets[next]);
        if (avcodec_receive_frame(context, frame) == 0) {
            ++decoded;
            av_frame_unref(frame);
        }
        next = next + 1 == packets.size() ? 0 : next + 1;
    }
    Report(state, decoded);
    av_frame_free(&frame);
    for (AVPacket* packet : packets) {
        packet->data = nullptr;
        av_packet_free(&packet);
    }
    avcodec_free_context(&context);
}

BENCHMARK(BM_Libavcodec);

#endif

BENCHMARK_CAPTURE(BM_AviReadFrame, decode, 1, 1);
BENCHMARK_CAPTURE(BM_AviReadFrame, decode_and_draw, kWidth, kHeight);

}  // namespace

BENCHMARK_MAIN();

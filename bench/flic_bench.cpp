// Decoding speed of the FLIC codec, in frames per second: FLC animations stepped from memory
// the way a sprite steps them (SeekFrame to each next frame, the ring frame after the last
// one, nothing drawn). Two are made from generated frames (a 640x480 scene of 100 frames of
// which about a tenth of the pixels change per frame, a 128x128 sprite of 48 frames turning
// slowly, as the savers' sprites do), two are the savers' own (edition V's 130x130 and 70x70
// sprites). Beside each, when libavcodec is available, ffmpeg's FLIC decoder decodes the same
// frames in the same order. "changed" is the share of pixels a frame changes. Where the
// processor's counters can be read, the instructions retired per frame are reported too
// (otherwise count them with callgrind). Run the cases interleaved:
//   velmora_flic_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#ifdef __linux__
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/flic/image_flic.h"
#include "headless/headless.h"
#include "saver/saver_art.h"
#include "testing/flc_fixture.h"

#ifdef VELMORA_HAVE_LIBAVCODEC
extern "C" {
#include <libavcodec/avcodec.h>
}
#endif

namespace {

struct Clip {
    std::vector<uint8_t> bytes;
    int frames;
    double changed;  // share of the pixels a frame changes, on average
};

// The share of pixels that differ between consecutive decoded frames, over one loop.
double ChangedShare(const std::vector<uint8_t>& bytes, int frames) {
    headless::Install();
    mImageFlic flic;
    flic.OpenMemory(bytes.data(), LONG(bytes.size()));
    if (!flic.ReadHeader()) {
        return 0;
    }
    const SurfaceInfo& work = *flic.workInfo;
    auto picture = [&work] {
        std::vector<uint8_t> pixels;
        for (LONG y = 0; y < work.height; ++y) {
            const BYTE* row = work.topRow + y * work.pitch;
            pixels.insert(pixels.end(), row, row + work.width);
        }
        return pixels;
    };
    std::vector<uint8_t> before = picture();
    size_t differ = 0;
    for (int i = 1; i <= frames; ++i) {
        flic.SeekFrame(i == frames ? 0 : i, 0);
        const std::vector<uint8_t> after = picture();
        for (size_t k = 0; k < after.size(); ++k) {
            differ += after[k] != before[k];
        }
        before = after;
    }
    flic.Unload();
    return double(differ) / (double(before.size()) * frames);
}

Clip MakeClip(std::vector<uint8_t> bytes) {
    const int frames = bytes.size() >= 8 ? bytes[6] | bytes[7] << 8 : 0;
    const double changed = ChangedShare(bytes, frames);
    return Clip{std::move(bytes), frames, changed};
}

const Clip& Scene() {
    static const Clip clip = MakeClip(flcfix::Animation(flcfix::SceneFrames(640, 480, 100, 24, 3)));
    return clip;
}

const Clip& Sprite() {
    static const Clip clip = MakeClip(flcfix::Animation(flcfix::SpriteFrames(128, 48, 0.125)));
    return clip;
}

// One of the savers' own animations, as the build's generator drew it (empty when missing).
Clip SaverArt(int resource) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(std::string(VELMORA_ART_V) + "/flic_" + std::to_string(resource) + ".flc",
                  &bytes);
    return MakeClip(std::move(bytes));
}

const Clip& SaverSprite130() {
    static const Clip clip = SaverArt(116);
    return clip;
}

const Clip& SaverSprite70() {
    static const Clip clip = SaverArt(118);
    return clip;
}

// Counts the user-space instructions this thread retires while it lives (from the first
// iteration on). Counts nothing where the counters cannot be opened (no PMU, not Linux).
class InstructionCounter {
public:
    InstructionCounter() {
#ifdef __linux__
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#endif
    }
    ~InstructionCounter() {
#ifdef __linux__
        if (fd_ >= 0) {
            close(fd_);
        }
#endif
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    // Instructions retired so far, or -1 when they cannot be counted.
    int64_t Read() const {
        int64_t count = -1;
#ifdef __linux__
        if (fd_ >= 0 && read(fd_, &count, sizeof count) != ssize_t(sizeof count)) {
            count = -1;
        }
#endif
        return count;
    }

private:
    int fd_ = -1;
};

void Report(benchmark::State& state, const Clip& clip, int64_t frames,
            const InstructionCounter& instructions) {
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["bytes/frame"] = double(clip.bytes.size()) / (clip.frames + 1);
    state.counters["changed"] = clip.changed;
    const int64_t retired = instructions.Read();
    if (retired >= 0 && frames > 0) {
        state.counters["instructions/frame"] = double(retired) / double(frames);
    }
}

void BM_FlicSeekFrame(benchmark::State& state, const Clip& (*make)()) {
    const Clip& clip = make();
    headless::Install();
    mImageFlic flic;
    flic.OpenMemory(clip.bytes.data(), LONG(clip.bytes.size()));
    if (clip.frames == 0 || !flic.ReadHeader()) {
        state.SkipWithError("the animation is missing or refused");
        return;
    }
    LONG frame = 0;
    int64_t decoded = 0;
    InstructionCounter instructions;
    for (auto _ : state) {
        frame = frame + 1 == clip.frames ? 0 : frame + 1;
        flic.SeekFrame(frame, 0);  // frame 0 comes from the ring frame
        ++decoded;
    }
    benchmark::DoNotOptimize(flic.workInfo->topRow[0]);
    Report(state, clip, decoded, instructions);
    flic.Unload();
}

#ifdef VELMORA_HAVE_LIBAVCODEC

// The frames of the file (the ring frame last) as whole frames with their 16-byte headers,
// each followed by the zero padding libavcodec asks for.
struct Packet {
    std::vector<uint8_t> bytes;
    int size;
};

std::vector<Packet> FramePackets(const Clip& clip) {
    std::vector<Packet> packets;
    size_t at = 128;
    for (int i = 0; i <= clip.frames; ++i) {
        const uint8_t* p = clip.bytes.data() + at;
        const size_t size = p[0] | p[1] << 8 | p[2] << 16 | size_t(p[3]) << 24;
        Packet packet{std::vector<uint8_t>(size + AV_INPUT_BUFFER_PADDING_SIZE, 0), int(size)};
        std::memcpy(packet.bytes.data(), p, size);
        packets.push_back(std::move(packet));
        at += size;
    }
    return packets;
}

void BM_Libavcodec(benchmark::State& state, const Clip& (*make)()) {
    const Clip& clip = make();
    if (clip.frames == 0) {
        state.SkipWithError("the animation is missing");
        return;
    }
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLIC);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    const uint8_t* header = clip.bytes.data();
    context->width = header[8] | header[9] << 8;
    context->height = header[10] | header[11] << 8;
    context->extradata = static_cast<uint8_t*>(av_mallocz(128 + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(context->extradata, header, 128);
    context->extradata_size = 128;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        state.SkipWithError("libavcodec refused the FLIC decoder");
        avcodec_free_context(&context);
        return;
    }
    // Decoding order: frame 0 once, then 1 .. n - 1 and the ring frame over and over.
    std::vector<Packet> packets = FramePackets(clip);
    std::vector<AVPacket*> prepared;
    for (Packet& bytes : packets) {
        AVPacket* packet = av_packet_alloc();
        packet->data = bytes.bytes.data();
        packet->size = bytes.size;
        prepared.push_back(packet);
    }
    AVFrame* frame = av_frame_alloc();
    size_t next = 0;
    int64_t decoded = 0;
    InstructionCounter instructions;
    for (auto _ : state) {
        avcodec_send_packet(context, prepared[next]);
        if (avcodec_receive_frame(context, frame) == 0) {
            ++decoded;
            av_frame_unref(frame);
        }
        next = next + 1 == prepared.size() ? 1 : next + 1;
    }
    Report(state, clip, decoded, instructions);
    av_frame_free(&frame);
    for (AVPacket* packet : prepared) {
        packet->data = nullptr;
        av_packet_free(&packet);
    }
    avcodec_free_context(&context);
}

#endif

// Each clip: ours, then libavcodec's.
#ifdef VELMORA_HAVE_LIBAVCODEC
#define VELMORA_FLIC_CASE(name, clip)                \
    BENCHMARK_CAPTURE(BM_FlicSeekFrame, name, clip); \
    BENCHMARK_CAPTURE(BM_Libavcodec, name, clip)
#else
#define VELMORA_FLIC_CASE(name, clip) BENCHMARK_CAPTURE(BM_FlicSeekFrame, name, clip)
#endif
VELMORA_FLIC_CASE(scene_640x480, Scene);
VELMORA_FLIC_CASE(sprite_128x128, Sprite);
VELMORA_FLIC_CASE(saver_sprite_130x130, SaverSprite130);
VELMORA_FLIC_CASE(saver_sprite_70x70, SaverSprite70);

}  // namespace

BENCHMARK_MAIN();

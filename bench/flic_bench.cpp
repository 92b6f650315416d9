// Decoding speed of the FLIC codec, in frames per second: two FLC animations made from
// generated frames (a 640x480 scene of 100 frames, a 128x128 sprite of 48 frames) stepped
// from memory the way a sprite steps them (SeekFrame to each next frame, the ring frame after
// the last one, nothing drawn). Beside it, when libavcodec is available, ffmpeg's FLIC decoder
// decodes the same frames in the same order. Where the processor's counters can be read,
// the instructions retired per frame are reported too.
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
};

const Clip& Scene() {
    static const Clip clip{flcfix::Animation(flcfix::SceneFrames(640, 480, 100)), 100};
    return clip;
}

const Clip& Sprite() {
    static const Clip clip{flcfix::Animation(flcfix::SpriteFrames(128, 48)), 48};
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
    const int64_t retired = instructions.Read();
    if (retired >= 0 && frames > 0) {
        state.counters["instructions/frame"] = double(retired) / double(frames);
    }
}

void BM_FlicSeekFrame(benchmark::State& state, const Clip& (*make)()) {
    headless::Install();
    const Clip& clip = make();
    mImageFlic flic;
    flic.OpenMemory(clip.bytes.data(), LONG(clip.bytes.size()));
    if (!flic.ReadHeader()) {
        state.SkipWithError("header refused");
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

BENCHMARK_CAPTURE(BM_Libavcodec, scene_640x480, Scene);
BENCHMARK_CAPTURE(BM_Libavcodec, sprite_128x128, Sprite);

#endif

BENCHMARK_CAPTURE(BM_FlicSeekFrame, scene_640x480, Scene);
BENCHMARK_CAPTURE(BM_FlicSeekFrame, sprite_128x128, Sprite);

}  // namespace

BENCHMARK_MAIN();

// The installed decompressors, and the stand-in that a handler of 0 opens.
#include "msvfw32/installed_decompressors.h"

#include "msvfw32/rle_decompressor.h"
#include "msvfw32/uncompressed_decompressor.h"
#include "msvfw32/video1_decompressor.h"

namespace hosted {
namespace {

// Each instantiation has the signature of the table's make pointer, so the table can hold plain
// function addresses.
template <typename T>
std::unique_ptr<Decompressor> Make() {
    return std::make_unique<T>();
}

// Chooses at ICM_DECOMPRESS_BEGIN the first installed decompressor that accepts the input,
// and passes everything on to it; before that it decodes nothing.
class ChoosingDecompressor : public Decompressor {
public:
    // Until a Begin has succeeded, a throwaway instance of each installed decompressor is asked in
    // turn. Afterwards only the chosen one answers, so a format that another one reads can then be
    // refused.
    bool Accepts(const BITMAPINFOHEADER& in) const override {
        if (chosen_) {
            return chosen_->Accepts(in);
        }
        for (const InstalledDecompressor& installed : InstalledDecompressors()) {
            if (installed.make()->Accepts(in)) {
                return true;
            }
        }
        return false;
    }
    // The order of the table decides when several would accept: 8-bit BI_RGB is read by both the
    // uncompressed and the run-length decompressor, and goes to the first. Each candidate is new,
    // so one that refuses leaves no state behind, and chosen_ changes only on success.
    LRESULT Begin(const BITMAPINFOHEADER& in, const BITMAPINFOHEADER& out) override {
        for (const InstalledDecompressor& installed : InstalledDecompressors()) {
            std::unique_ptr<Decompressor> candidate = installed.make();
            if (candidate->Begin(in, out) == ICERR_OK) {
                chosen_ = std::move(candidate);
                return ICERR_OK;
            }
        }
        return ICERR_BADFORMAT;
    }
    void End() override {
        if (chosen_) {
            chosen_->End();
        }
    }
    LRESULT GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) override {
        return chosen_ ? chosen_->GetPalette(in, out) : ICERR_UNSUPPORTED;
    }
    LRESULT Decompress(const FrameInput& input, const FrameOutput& output) override {
        return chosen_ ? chosen_->Decompress(input, output) : ICERR_UNSUPPORTED;
    }

private:
    // Null until a Begin succeeds. End keeps it, so later queries still go to the same
    // decompressor.
    std::unique_ptr<Decompressor> chosen_;
};

}  // namespace

const std::vector<InstalledDecompressor>& InstalledDecompressors() {
    // Built once, on the first call, and not changed afterwards, so callers may keep the reference
    // and read it without a lock.
    static const std::vector<InstalledDecompressor> table = [] {
        std::vector<InstalledDecompressor> installed;
        installed.push_back({{mmioFOURCC('D', 'I', 'B', ' '), mmioFOURCC('R', 'G', 'B', ' '),
                              mmioFOURCC('R', 'A', 'W', ' ')},
                             &Make<UncompressedDecompressor>});
        installed.push_back({{mmioFOURCC('M', 'R', 'L', 'E')}, &Make<RleDecompressor>});
        installed.push_back({{mmioFOURCC('M', 'S', 'V', 'C'), mmioFOURCC('C', 'R', 'A', 'M')},
                             &Make<Video1Decompressor>});
        return installed;
    }();
    return table;
}

std::unique_ptr<Decompressor> MakeDecompressor(DWORD handler) {
    if (handler == 0) {
        return std::make_unique<ChoosingDecompressor>();
    }
    // Only the requested code is folded, which is why the table's codes must be written in upper
    // case. For example, 'cram' becomes 'CRAM' and gives the Video 1 decompressor.
    const DWORD wanted = UpperFourCC(handler);
    for (const InstalledDecompressor& installed : InstalledDecompressors()) {
        for (DWORD code : installed.handlers) {
            if (code == wanted) {
                return installed.make();
            }
        }
    }
    return nullptr;
}

}  // namespace hosted

// The installable-compressor calls: handles of open decompressors and their messages.
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "hosted_reset.h"
#include "msvfw32/installed_decompressors.h"
#include "vfw.h"

namespace {

// The begun flag is true only after a successful Begin. It decides whether ICDecompress draws and
// whether ICM_DECOMPRESS_END is passed on.
struct OpenDecompressor {
    std::unique_ptr<hosted::Decompressor> decompressor;
    bool begun = false;
};

// The lock guards both the map and the counter. Ids start at 1 because 0 would become a null HIC,
// which is how ICOpen reports failure.
struct Handles {
    std::mutex lock;
    std::unordered_map<uintptr_t, OpenDecompressor> open;
    uintptr_t next = 1;
};

Handles& TheHandles() {
    static Handles handles;
    return handles;
}

// Destroys the decompressors still open and starts the ids again at 1. Handles from before a reset
// must not be used after it, since the same values are given out again.
void ResetHandles() {
    Handles& handles = TheHandles();
    std::lock_guard<std::mutex> guard(handles.lock);
    handles.open.clear();
    handles.next = 1;
}

hosted::ResetRegistrar registrar(&ResetHandles);

// Runs `operation` on the decompressor behind `ic` under the table lock; ICERR_BADHANDLE when
// the handle is not open.
template <typename Operation>
LRESULT WithDecompressor(HIC ic, Operation operation) {
    Handles& handles = TheHandles();
    // The lock is held for the whole operation, so ICClose on another thread cannot destroy the
    // decompressor in the middle of a frame. The mutex is not recursive, so an operation must not
    // call back into the IC functions.
    std::lock_guard<std::mutex> guard(handles.lock);
    auto it = handles.open.find(reinterpret_cast<uintptr_t>(ic));
    if (it == handles.open.end()) {
        return ICERR_BADHANDLE;
    }
    return operation(it->second);
}

const BITMAPINFOHEADER* Header(DWORD_PTR value) {
    return reinterpret_cast<const BITMAPINFOHEADER*>(value);
}

LRESULT Begin(OpenDecompressor& open, const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) {
    if (!in || !out) {
        return ICERR_BADPARAM;
    }
    const LRESULT result = open.decompressor->Begin(*in, *out);
    // A refused format also clears an earlier success, and ICDecompress then fails until another
    // Begin succeeds. Null headers return above and leave the flag as it was.
    open.begun = result == ICERR_OK;
    return result;
}

LRESULT Query(OpenDecompressor& open, const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) {
    if (!in) {
        return ICERR_BADPARAM;
    }
    // The output is optional here: with a null one, only the input format is judged. Nothing is
    // set up, so a query does not count as a Begin.
    const bool accepted = in->biSize == sizeof(BITMAPINFOHEADER) &&
                          open.decompressor->Accepts(*in) &&
                          (!out || hosted::IsEightBitOutput(*out));
    return accepted ? ICERR_OK : ICERR_BADFORMAT;
}

// The output of a frame: rows from the bottom in memory for a positive height.
hosted::FrameOutput OutputOf(const BITMAPINFOHEADER& out, void* bits) {
    const size_t stride = hosted::DibStride(out.biWidth, 8);
    const LONG height = std::abs(out.biHeight);
    BYTE* base = static_cast<BYTE*>(bits);
    if (out.biHeight > 0) {
        return {base, ptrdiff_t(stride), out.biWidth, height};
    }
    return {base + (height - 1) * stride, -ptrdiff_t(stride), out.biWidth, height};
}

}  // namespace

HIC WINAPI ICOpen(DWORD fccType, DWORD fccHandler, UINT mode) {
    if (hosted::UpperFourCC(fccType) != hosted::UpperFourCC(ICTYPE_VIDEO) ||
        (mode != ICMODE_DECOMPRESS && mode != ICMODE_FASTDECOMPRESS && mode != ICMODE_QUERY)) {
        return nullptr;
    }
    // Made before an id is taken, so an unknown handler uses none up.
    std::unique_ptr<hosted::Decompressor> decompressor = hosted::MakeDecompressor(fccHandler);
    if (!decompressor) {
        return nullptr;
    }
    Handles& handles = TheHandles();
    std::lock_guard<std::mutex> guard(handles.lock);
    // Ids are not reused after a close, so a closed handle stays unknown until the table is reset.
    const uintptr_t id = handles.next++;
    handles.open[id].decompressor = std::move(decompressor);
    return reinterpret_cast<HIC>(id);
}

LRESULT WINAPI ICClose(HIC ic) {
    Handles& handles = TheHandles();
    std::lock_guard<std::mutex> guard(handles.lock);
    // Erasing the entry also destroys its decompressor. A second close of the same handle erases
    // nothing and gives ICERR_BADHANDLE.
    return handles.open.erase(reinterpret_cast<uintptr_t>(ic)) ? ICERR_OK : ICERR_BADHANDLE;
}

LRESULT WINAPI ICSendMessage(HIC ic, UINT msg, DWORD_PTR p1, DWORD_PTR p2) {
    return WithDecompressor(ic, [&](OpenDecompressor& open) -> LRESULT {
        switch (msg) {
            case ICM_DECOMPRESS_QUERY:
                return Query(open, Header(p1), Header(p2));
            case ICM_DECOMPRESS_BEGIN:
                return Begin(open, Header(p1), Header(p2));
            case ICM_DECOMPRESS_GET_PALETTE:
                // The null checks come first because Query accepts a missing output, while
                // GetPalette needs both headers.
                if (!p1 || !p2 || Query(open, Header(p1), Header(p2)) != ICERR_OK) {
                    return ICERR_BADFORMAT;
                }
                return open.decompressor->GetPalette(*Header(p1),
                                                     reinterpret_cast<BITMAPINFOHEADER*>(p2));
            case ICM_DECOMPRESS_END:
                // Ending without a Begin, or ending twice, does nothing and still reports
                // ICERR_OK.
                if (open.begun) {
                    open.decompressor->End();
                }
                open.begun = false;
                return ICERR_OK;
            default:
                return ICERR_UNSUPPORTED;
        }
    });
}

DWORD WINAPI ICDecompress(HIC ic, DWORD flags, LPBITMAPINFOHEADER inFormat, LPVOID inData,
                          LPBITMAPINFOHEADER outFormat, LPVOID outData) {
    return DWORD(WithDecompressor(ic, [&](OpenDecompressor& open) -> LRESULT {
        if (!open.begun) {
            return ICERR_ERROR;
        }
        if (!inFormat || !outFormat || !outData) {
            return ICERR_BADPARAM;
        }
        // The headers come with each call and may differ from those given to Begin, so they are
        // checked again before OutputOf relies on them.
        if (Query(open, inFormat, outFormat) != ICERR_OK) {
            return ICERR_BADFORMAT;
        }
        // Missing data counts as a size of 0, so it repeats the picture and is not an error.
        // Otherwise biSizeImage is the only bound on reading, and the caller's buffer must hold
        // that many bytes.
        const size_t size = inData ? inFormat->biSizeImage : 0;
        if (size == 0 || (flags & ICDECOMPRESS_NULLFRAME)) {
            return ICERR_OK;  // an empty frame repeats the picture
        }
        const hosted::FrameInput input{static_cast<const BYTE*>(inData), size, inFormat};
        return open.decompressor->Decompress(input, OutputOf(*outFormat, outData));
    }));
}

// mAudioWAV playback: the notification window, the ring of wave buffers, passes and repeats,
// feeding buffers from the file and the device's "done" notifications.
#include <algorithm>

#include "engine/audio/audio_wav.h"
#include "engine/object/memory_routines.h"

namespace {

// Flags of a wave buffer's block: movable, shareable with the device, zero-filled.
constexpr UINT kBufferBlockFlags = GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT;

}  // namespace

bool mAudioWAV::CreateNotifyWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &mAudioWAV::NotificationProc;
    wc.hInstance = EngineWindowModule();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kAudioWindowClass;
    RegisterClassA(&wc);  // already registered by another player: no failure
    notifyWindow = CreateWindowExA(0, kAudioWindowClass, "", WS_DISABLED, 0, 0, 0, 0, nullptr,
                                   nullptr, EngineWindowModule(), nullptr);
    return notifyWindow != nullptr;
}

// Allocates one buffer, marked done (free), and stores it at `link`.
bool mAudioWAV::AddBuffer(WaveBuffer** link) {
    HGLOBAL block = GlobalAlloc(kBufferBlockFlags, sizeof(WaveBuffer) + size_t(bufferBytes));
    auto* buffer = block ? static_cast<WaveBuffer*>(GlobalLock(block)) : nullptr;
    if (!buffer) {
        if (block) {
            GlobalFree(block);
        }
        return false;
    }
    buffer->next = nullptr;
    buffer->block = block;
    buffer->header = WAVEHDR{};
    buffer->header.lpData = reinterpret_cast<LPSTR>(buffer->Samples());
    buffer->header.dwBufferLength = bufferBytes;
    buffer->header.dwUser = reinterpret_cast<DWORD_PTR>(this);
    buffer->header.dwFlags = WHDR_DONE;
    *link = buffer;
    return true;
}

// A short sound gets only the buffers it needs, at least one; a long one bufferCount.
bool mAudioWAV::BuildRing() {
    WaveBuffer** link = &buffers;
    WaveBuffer* last = nullptr;
    for (LONG i = 1;; ++i) {
        if (!AddBuffer(link)) {
            return false;
        }
        last = *link;
        link = &last->next;
        if (i >= bufferCount || uint64_t(i) * bufferBytes >= passBytes) {
            break;
        }
    }
    last->next = buffers;
    return true;
}

void mAudioWAV::FreeRing() {
    WaveBuffer* buffer = buffers;
    while (buffer) {
        WaveBuffer* next = buffer->next;
        HGLOBAL block = buffer->block;
        GlobalUnlock(block);
        GlobalFree(block);
        buffer = next == buffers ? nullptr : next;
    }
    buffers = nullptr;
    currentBuffer = nullptr;
}

LONG mAudioWAV::Play(LONG amount, LONG repeat) {
    if (streamInfo->kind != FourCC("WAVE")) {
        return 0;
    }
    if (streamInfo->playing) {
        if (!streamInfo->paused) {
            return 0;
        }
        waveOutRestart(waveOut);
        streamInfo->paused = 0;
        return 1;
    }
    if (!waveFormat && !ReadStreamHeader(0)) {
        return 0;
    }
    const DWORD rest = streamFormat->lengthBytes - streamInfo->streamPosition;
    passBytes = amount == 0 ? streamFormat->lengthBytes : ToBytes(DWORD(amount));
    passBytes = std::min(passBytes, rest);
    if (passBytes == 0) {
        return 0;  // nothing to play: no buffer would ever come back to end the sound
    }
    if (!CreateNotifyWindow()) {
        Error(kClassAudioWAV, kErrBadProgInst);
        return 0;
    }
    if (waveOutOpen(&waveOut, UINT(streamInfo->deviceId), waveFormat,
                    reinterpret_cast<DWORD_PTR>(notifyWindow), 0,
                    CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        waveOut = nullptr;
        CloseDevice();
        return 0;
    }
    if (!BuildRing()) {
        CloseDevice();
        return 0;
    }
    currentBuffer = buffers;
    repeatsLeft = repeat;
    passStart = streamInfo->streamPosition;
    StartPass();
    return 1;
}

void mAudioWAV::StartPass() {
    bytesLeft = passBytes;
    streamInfo->streamPosition = passStart;
    if (sampleStart != 0) {
        LONG target = LONG(sampleStart + passStart);
        if (CursorPosition() != target) {
            Seek(target, SEEK_SET);
        }
    } else {
        Seek(LONG(passStart), SEEK_CUR);
    }
    if (autoFeed) {
        FeedBuffer(0);
        FeedBuffer(0);
    }
    streamInfo->playing = 1;
}

// Reads the next `length` bytes of the file into the buffer: straight from the platform for a
// disk file, copied from the window for a memory block. A file whose data ends early gives a
// shorter buffer, and the pass ends with it.
void mAudioWAV::FillBuffer(WaveBuffer* buffer, DWORD length) {
    DWORD got = 0;
    if (state->flags & kFileMemoryBlock) {
        got = std::min(length, DWORD(std::max<LONG>(ValidBytes(), 0)));
        CopyBytes(buffer->Samples(), state->cursor, LONG(got));
    } else {
        SetBuffer(buffer->Samples(), length, 0);
        Refill(nullptr);
        got = std::min(length, DWORD(ValidBytes()));
    }
    state->cursor += got;
    SyncPosition();
    buffer->header.dwBufferLength = got;
    if (got < length) {
        bytesLeft = 0;
    }
}

LONG mAudioWAV::FeedBuffer(DWORD largest) {
    if (bytesLeft == 0 || !currentBuffer) {
        return 0;
    }
    WaveBuffer* next = currentBuffer->next;
    if (!(next->header.dwFlags & WHDR_DONE)) {
        return 1;  // the device still has it
    }
    currentBuffer = next;
    DWORD length = bufferBytes;
    if (largest != 0 && largest < length) {
        length = largest;
    }
    length = std::min(length, bytesLeft);
    bytesLeft -= length;
    FillBuffer(next, length);
    next->header.dwFlags = 0;
    waveOutPrepareHeader(waveOut, &next->header, sizeof(WAVEHDR));
    waveOutWrite(waveOut, &next->header, sizeof(WAVEHDR));
    if (bytesLeft != 0) {
        return 0;
    }
    // The pass is fully handed over: 1 played the last pass, more go on, 0 or less loop.
    repeatsLeft -= 1;
    if (repeatsLeft != 0) {
        repeatsLeft = std::max<LONG>(repeatsLeft, 0);
        StartPass();
    }
    return 0;
}

LRESULT CALLBACK mAudioWAV::NotificationProc(HWND window, UINT message, WPARAM first,
                                             LPARAM second) {
    if (message != MM_WOM_DONE) {
        return DefWindowProcA(window, message, first, second);
    }
    auto device = reinterpret_cast<HWAVEOUT>(first);
    auto* header = reinterpret_cast<WAVEHDR*>(second);
    if (!header) {
        return 0;
    }
    waveOutUnprepareHeader(device, header, sizeof(WAVEHDR));
    auto* player = reinterpret_cast<mAudioWAV*>(header->dwUser);
    if (!player) {
        return 0;
    }
    if (device != player->waveOut) {
        player->CloseDevice();
        return 0;
    }
    player->streamInfo->streamPosition += header->dwBufferLength;
    if (player->bytesLeft == 0 && player->currentBuffer &&
        header == &player->currentBuffer->header) {
        player->CloseDevice();  // the last buffer handed over has come back
    } else if (player->autoFeed) {
        player->FeedBuffer(0);
    }
    return 0;
}

void mAudioWAV::CloseDevice() {
    if (waveOut) {
        // A device that still holds buffers gives them back before it closes, so nothing
        // plays from the ring once it is freed.
        waveOutReset(waveOut);
        waveOutClose(waveOut);
        waveOut = nullptr;
    }
    if (notifyWindow) {
        DestroyWindow(notifyWindow);
        notifyWindow = nullptr;
    }
    UnregisterClassA(kAudioWindowClass, EngineWindowModule());
    // The file lets go of the ring before the ring goes.
    SetBuffer(nullptr, 0, 0);
    FreeRing();
    streamInfo->playing = 0;
    streamInfo->paused = 0;
    streamInfo->streamPosition = 0;
    if (releasePending) {
        releasePending = 0;
        UnloadSound();
    }
}

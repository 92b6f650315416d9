// mAudioWAV: sound playback through the platform's waveform-output device. The object is at
// once the media object that describes the sound and the file that holds it: it reads the
// format record of a RIFF WAVE file (or of a raw stream whose format it is given) and streams
// the samples to the device through a small ring of buffers that the file reads into
// directly. The device reports each finished buffer as a message to a hidden window of the
// class "mAudio", so all bookkeeping runs on the thread of the message loop. Reports go out
// under class 15.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include "engine/file/file.h"
#include "engine/image/image.h"

constexpr DWORD kAudioDefaultBufferBytes = 16384;
constexpr LONG kAudioDefaultBufferCount = 2;
constexpr const char kAudioWindowClass[] = "mAudio";

// One wave buffer of the ring: a movable, shareable block that stays locked while it exists,
// holding this record followed by the buffer's samples.
struct WaveBuffer {
    WaveBuffer* next;  // the next buffer of the ring
    HGLOBAL block;     // the block holding this buffer
    WAVEHDR header;    // lpData points just past this record; dwUser is the owning player

    BYTE* Samples() { return reinterpret_cast<BYTE*>(this + 1); }
};

class mAudioWAV : public virtual mFile, public virtual mImage {
public:
    // A closed file and an idle player; surveys the output devices (count, preferred format,
    // volume controls and the current volume). Without a device, kind stays 0.
    mAudioWAV();
    // Stops a playing sound, then releases the format record and closes the file.
    ~mAudioWAV() override;

    // ---- mImage operations (slots 1 to 10)
    // Reads the format at the file's cursor: a RIFF WAVE form ("fmt " and "data" chunks), or
    // else a raw format record of sizeHint bytes (16 when 0) followed by an open-ended stream
    // of samples. 1 on success; 0 when the file is closed, a chunk is missing, the format is
    // not plain 8- or 16-bit PCM with a rate and channels, or memory runs out ("Out of memory").
    LONG ReadStreamHeader(LONG sizeHint) override;
    LONG WriteStreamHeader(LONG value) override;  // "Not implemented"; 0
    // Moves streamPosition while not playing: origin 0 sets, 1 moves forward, 2 counts back
    // from the end. Returns the new position in units, 0 while playing or without a format.
    LONG SeekStream(LONG amount, LONG origin) override;
    // Plays `amount` (in units; 0 the rest of the stream) from streamPosition, `repeat` passes
    // (0 or less: until Stop). Resumes a paused sound. 1 when playing, 0 otherwise.
    LONG Play(LONG amount, LONG repeat) override;
    LONG Pause() override;  // 1 when paused (or already), 0 when not playing or on failure
    LONG Stop() override;   // resets and closes the device when playing; 1
    // Sets the device volume (0..0xFFFF per side; the mean on a one-control device) and reads
    // it back into volumeLeft/volumeRight. 1 when set, 0 without a volume control.
    LONG SetVolume(DWORD left, DWORD right) override;
    LONG ReadStream(void* buffer, LONG amount) override;         // Read ToBytes(amount) bytes
    LONG WriteStream(const void* buffer, LONG amount) override;  // Write ToBytes(amount) bytes
    LONG SetPosition(LONG index) override;                       // streamPosition = 0; 0

    // ---- Own virtual operations
    // Hands the next free buffer of the ring, filled with up to `largest` bytes (0: a whole
    // buffer) read straight from the file, to the device; starts the next pass when this one
    // is fully handed over. 1 when the next buffer is still with the device, 0 otherwise.
    virtual LONG FeedBuffer(DWORD largest);

    // Buffers of ToBytes(amount) bytes, raised to a multiple of 4, and at most `count` of them.
    void SetBuffering(DWORD amount, LONG count);
    // Starts a pass at passStart: positions the file and, with autoFeed, primes two buffers.
    void StartPass();
    // Releases device, window and ring; streamPosition back to 0; finishes a pending unload.
    void CloseDevice();
    // Frees the format record and closes the file, or, while the device plays, leaves that to
    // CloseDevice at the end of the sound.
    void UnloadSound();
    // The window procedure of the "mAudio" class: handles the device's "done" notifications.
    static LRESULT CALLBACK NotificationProc(HWND window, UINT message, WPARAM first,
                                             LPARAM second);

    HWAVEOUT waveOut = nullptr;   // the open output device; null when closed
    HWND notifyWindow = nullptr;  // the hidden "mAudio" window of the current playback
    DWORD bufferBytes = kAudioDefaultBufferBytes;  // size of each wave buffer
    LONG bufferCount = kAudioDefaultBufferCount;   // most buffers in the ring
    DWORD bytesLeft = 0;                           // bytes of the current pass not yet handed over
    DWORD sampleStart = 0;                // file position of the first sample; 0 for a raw stream
    LONG releasePending = 0;              // UnloadSound waits for the end of the sound
    LONG autoFeed = 1;                    // prime each pass and refill returned buffers
    LONG repeatsLeft = 0;                 // passes still to play
    DWORD passBytes = 0;                  // bytes played per pass
    DWORD passStart = 0;                  // stream position at which each pass starts
    HGLOBAL waveFormatBlock = nullptr;    // block holding the wave format record
    WAVEFORMATEX* waveFormat = nullptr;   // the locked format record
    WaveBuffer* buffers = nullptr;        // first buffer of the ring
    WaveBuffer* currentBuffer = nullptr;  // buffer last handed to the device

private:
    void SurveyDevices();
    bool ReadFormat(DWORD size);
    bool TakeFormat();
    void FreeFormat();
    bool CreateNotifyWindow();
    bool AddBuffer(WaveBuffer** link);
    bool BuildRing();
    void FreeRing();
    void FillBuffer(WaveBuffer* buffer, DWORD length);
};

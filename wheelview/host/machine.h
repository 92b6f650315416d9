// Machine: the emulated PC behind wheelview's DOS and VGA services. It holds the video card
// (mode, the 64,000-byte mode-13h frame buffer at A000h, 256 DAC registers of 6-bit
// components), the keyboard buffer, the current directory's files and the memory DOS hands
// out, and records what the program wrote to standard output. One machine at a time is
// current; the functions of dos.h reach it.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "wheelview/dos/dos.h"

class Presenter;

enum class VideoCard { kVga, kEga };

class Machine {
public:
    // A VGA in text mode with an empty keyboard buffer and an empty disk; becomes current.
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The machine the DOS services act on; there must be one.
    static Machine& Current();

    // ---- Setup ----
    void SetCard(VideoCard card) { card_ = card; }
    void SetPresenter(Presenter* presenter) { presenter_ = presenter; }
    // Files of the current directory held in memory; they are found before any host file.
    void AddFile(const std::string& name, std::vector<uint8_t> bytes);
    // Whether files not held in memory are opened from the host's current directory.
    void SetHostDirectory(bool enabled) { hostDirectory_ = enabled; }
    // Whether standard output also goes to the host's standard output.
    void SetEchoOutput(bool enabled) { echoOutput_ = enabled; }
    // The most memory DOS hands out at once, in bytes.
    void SetMemoryLimit(size_t bytes) { memoryLimit_ = bytes; }
    // Puts the key's bytes into the keyboard buffer.
    void PressKey(uint8_t byte) { keys_.push_back(byte); }

    // ---- State ----
    uint8_t mode() const { return mode_; }
    const uint8_t* frame() const { return frame_.data(); }
    const uint8_t* dac() const { return dac_.data(); }  // 256 red, green, blue triples
    const std::string& output() const { return output_; }
    size_t pendingKeys() const { return keys_.size(); }
    size_t keyboardPolls() const { return keyboardPolls_; }
    size_t memoryInUse() const { return memoryInUse_; }
    size_t openFiles() const { return files_.size(); }
    // The last mode-13h frame and its DAC, kept when the card leaves mode 13h; empty before.
    const std::vector<uint8_t>& lastFrame() const { return lastFrame_; }
    const std::vector<uint8_t>& lastDac() const { return lastDac_; }

    // ---- Services (the functions of dos.h) ----
    void SetMode(uint8_t mode);
    uint16_t ReadColorPageState(uint16_t bx) const;
    void SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table);
    uint8_t* VideoMemory() { return frame_.data(); }
    bool KeyAvailable();
    uint8_t ReadKey();
    void WriteStdout(const char* text, uint16_t length);
    int OpenFile(const char* name);
    int ReadFile(int handle, void* buffer, uint16_t count);
    void CloseFile(int handle);
    void* Allocate(uint32_t bytes);
    void Free(void* block);

private:
    // An open file: a memory file read through a cursor, or a host file.
    struct OpenedFile {
        const std::vector<uint8_t>* bytes = nullptr;
        size_t position = 0;
        FILE* host = nullptr;
    };

    void LoadDefaultDac();

    VideoCard card_ = VideoCard::kVga;
    Presenter* presenter_ = nullptr;
    uint8_t mode_ = kVideoModeText;
    std::array<uint8_t, kScreenBytes> frame_{};
    std::array<uint8_t, 768> dac_{};
    std::vector<uint8_t> lastFrame_;
    std::vector<uint8_t> lastDac_;
    std::deque<uint8_t> keys_;
    size_t keyboardPolls_ = 0;
    std::string output_;
    bool echoOutput_ = false;
    std::map<std::string, std::vector<uint8_t>> disk_;
    bool hostDirectory_ = false;
    std::map<int, OpenedFile> files_;
    int nextHandle_ = 5;  // 0 to 4 are the standard handles
    std::map<void*, size_t> blocks_;
    size_t memoryInUse_ = 0;
    size_t memoryLimit_ = size_t(1) << 30;
};

/*
 * Builds TIFF test images by running external command-line tools as child processes. runTool
 * starts one tool with its output silenced and fails the test unless it exits with status 0.
 * makeGrayTiff writes the samples to a raw file beside the target, converts it with the tool at
 * kRaw2Tiff as an 8- or 16-bit grey image, then deletes the raw file.
 */
#include "kelo/testing/TiffTools.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

extern char** environ;

namespace kelo::testing {

const char* const kRaw2Tiff = KELO_RAW2TIFF;
const char* const kTiffcp = KELO_TIFFCP;
const char* const kTiffset = KELO_TIFFSET;
const char* const kPpm2Tiff = KELO_PPM2TIFF;

void runTool(std::vector<std::string> arguments) {
    ASSERT_FALSE(arguments.empty());
    std::vector<char*> argv;
    // The pointers point into the by-value copy of the arguments, so they stay valid until the
    // spawn returns.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error go to /dev/null so the tools' messages stay out of the
    // test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // argv[0] serves as both the program path and its name, and posix_spawn does no PATH search,
    // so it must be a full path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "cannot start " << arguments[0];
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << arguments[0] << " " << (arguments.size() > 1 ? arguments[1] : "") << " failed";
}

void writeRawSamples(const std::string& path, const void* samples, size_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(samples), static_cast<std::streamsize>(bytes));
    ASSERT_TRUE(out.good()) << path;
}

void makeGrayTiff(const std::string& path, const void* samples, int width, int height, int bitsPerSample,
                  const std::vector<std::string>& options) {
    ASSERT_TRUE(bitsPerSample == 8 || bitsPerSample == 16);
    const std::string raw = path + ".raw";
    // For example, 640 by 480 at 16 bits is 614400 bytes, which samples must hold.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * (bitsPerSample / 8);
    writeRawSamples(raw, samples, bytes);
    std::vector<std::string> arguments = {kRaw2Tiff,
                                          "-w",
                                          std::to_string(width),
                                          "-l",
                                          std::to_string(height),
                                          "-d",
                                          bitsPerSample == 8 ? "byte" : "short",
                                          "-p",
                                          "minisblack"};
    // Caller options go before the input and output paths.
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(raw);
    arguments.push_back(path);
    runTool(arguments);
    // An ASSERT only leaves the helper it is in, so this removal still runs after a failed write
    // or tool run.
    std::remove(raw.c_str());
}

} // namespace kelo::testing

// Jobs of one encoding spread over threads: the calling thread and helper
// threads kept for the whole process, so that each helper keeps its own
// compressor and buffers from image to image.
#pragma once
#include <cstddef>
#include <functional>

namespace vantrel::render::raster {

// Runs job(0) .. job(count - 1), each once, on the calling thread and at
// most `threads` - 1 helpers (never more than MAX_ENCODER_HELPER_THREADS),
// and returns when every job has run. While another caller's jobs run, the
// jobs all run on the calling thread. What a job throws is rethrown here
// (that of the lowest index) once every job has ended.
void run_encoder_jobs(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& job);

}  // namespace vantrel::render::raster

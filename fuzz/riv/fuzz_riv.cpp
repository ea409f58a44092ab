// fuzz_riv: the .riv reader, and everything that then plays a file it
// accepted (artboard instance, first animation, every state machine with its
// inputs set, the draw list, the writer). Seeds in corpus/ are our own files.
#include "platform/riv/riv_reader.h"
#include "platform/riv/riv_renderer.h"
#include "platform/riv/riv_runtime.h"
#include "platform/riv/riv_writer.h"

#include <cstddef>
#include <cstdint>

using namespace platform::riv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ReadResult r = readRiv(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!r.file)
        return 0;
    (void)writeRiv(*r.file);
    for (std::size_t a = 0; a < r.file->artboards.size() && a < 4; ++a) {
        ArtboardInstance ab(r.file, a);
        const Mat2D view = alignment(FitMode::Contain, QRectF(0, 0, 300, 200), ab.bounds());
        if (!ab.model().animations.empty()) {
            LinearAnimationInstance anim(&ab.model().animations.front(), &ab);
            for (double dt : {0.0, 0.016, 0.5, 3.0}) {
                anim.advance(dt);
                anim.apply(dt > 1 ? 0.5 : 1);
            }
            ab.update();
        }
        (void)drawList(ab, view);
        for (std::size_t m = 0; m < ab.model().stateMachines.size() && m < 4; ++m) {
            StateMachineInstance sm(&ab.model().stateMachines[m], &ab);
            sm.advance(0);
            for (std::size_t i = 0; i < sm.inputCount(); ++i) {
                sm.setNumber(int(i), double(i) * 3.5);
                sm.setBool(int(i), true);
                sm.fire(int(i));
            }
            for (double dt : {0.016, 0.1, 1.0, 0.016})
                sm.advance(dt);
            (void)drawList(ab, view);
        }
    }
    return 0;
}

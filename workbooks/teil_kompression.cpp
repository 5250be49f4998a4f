#include "workbooks/teil_kompression.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace kwx {

namespace {

// Deflate's window: a piece primed with this much of the text before it finds every match a single
// stream would.
constexpr std::size_t fenster = 32 * 1024;

struct Stueck
{
    std::string komprimiert;
    uLong crc = 0;
    std::size_t laenge = 0;
};

struct Auftrag
{
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const std::string> davor; // the piece before, for the dictionary; may be null
    bool letztes = false;
    Stueck* ziel = nullptr;
};

// One piece as raw deflate data: the last ends the stream, the others end on a byte boundary with a
// sync flush, so the pieces of a part joined in order are one valid stream.
void komprimiere(const Auftrag& a, int stufe)
{
    z_stream z{};
    // A raw stream (the ZIP entry has no zlib header) with the full window.
    if (deflateInit2(&z, stufe, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib: deflateInit2");
    const std::unique_ptr<z_stream, int (*)(z_stream*)> ende(&z, deflateEnd);
    if (a.davor && !a.davor->empty()) {
        const std::size_t n = std::min(fenster, a.davor->size());
        const auto* d = reinterpret_cast<const Bytef*>(a.davor->data() + a.davor->size() - n);
        if (deflateSetDictionary(&z, d, static_cast<uInt>(n)) != Z_OK)
            throw std::runtime_error("zlib: deflateSetDictionary");
    }
    const std::string& text = *a.text;
    // Deflated into a buffer of the thread, so each piece keeps only its own length.
    thread_local std::string aus;
    aus.resize(std::max<std::size_t>(aus.size(), deflateBound(&z, static_cast<uLong>(text.size())) + 16));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    const int flush = a.letztes ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(aus.data() + z.total_out);
        z.avail_out = static_cast<uInt>(aus.size() - z.total_out);
        const int r = deflate(&z, flush);
        if (r == Z_STREAM_ERROR) throw std::runtime_error("zlib: deflate");
        if (a.letztes ? r == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0)) break;
        aus.resize(aus.size() * 2);
    }
    a.ziel->komprimiert.assign(aus, 0, z.total_out);
    a.ziel->crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    a.ziel->laenge = text.size();
}

// Deflates the queued pieces on this thread and up to seven helpers; with `gibTeile` it also makes
// the queued parts, a helper taking a piece before a part.
class Kompressor
{
  public:
    explicit Kompressor(int stufe) : stufe_(stufe)
    {
        const unsigned kerne = std::max(1u, std::thread::hardware_concurrency());
        maxHelfer_ = std::min(kerne, 8u) - 1;
    }

    ~Kompressor()
    {
        {
            const std::lock_guard sperre(sperre_);
            ende_ = true;
        }
        arbeit_.notify_all();
        for (std::thread& t : helfer_)
            t.join();
    }

    Kompressor(const Kompressor&) = delete;
    Kompressor& operator=(const Kompressor&) = delete;

    // Queues a piece; while too much text waits, the calling thread deflates pieces itself.
    void gib(Auftrag a)
    {
        std::unique_lock sperre(sperre_);
        offen_ += a.text->size();
        stuecke_.push_back(std::move(a));
        wecke();
        const std::size_t grenze = (maxHelfer_ + 1) * 4 * kompressionsStueck;
        while (offen_ > grenze && !stuecke_.empty())
            erledigeEinen(sperre, true);
    }

    // Queues the parts 0 to `anzahl - 1` for `macheTeil`.
    void gibTeile(std::size_t anzahl, std::function<void(std::size_t)> macheTeil)
    {
        const std::lock_guard sperre(sperre_);
        macheTeil_ = std::move(macheTeil);
        for (std::size_t i = 0; i < anzahl; ++i) {
            teile_.push_back(i);
            wecke();
        }
    }

    // Works alongside the helpers until every queued piece and part is done.
    void warte()
    {
        std::unique_lock sperre(sperre_);
        for (;;) {
            if (!stuecke_.empty() || !teile_.empty())
                erledigeEinen(sperre, false);
            else if (laufend_ == 0)
                break;
            else
                fertig_.wait(sperre);
        }
        if (fehler_) std::rethrow_exception(fehler_);
    }

  private:
    // With the lock held: one more helper when more work waits than helpers are idle.
    void wecke()
    {
        if (helfer_.size() < maxHelfer_ && stuecke_.size() + teile_.size() > wartende_) {
            try {
                helfer_.emplace_back([this] { arbeite(); });
            } catch (const std::system_error&) {
                maxHelfer_ = static_cast<unsigned>(helfer_.size()); // no thread to spare
            }
        }
        arbeit_.notify_one();
        fertig_.notify_all();
    }

    void erledigeEinen(std::unique_lock<std::mutex>& sperre, bool nurStuecke)
    {
        Auftrag a;
        std::optional<std::size_t> teil;
        if (!stuecke_.empty()) {
            a = std::move(stuecke_.front());
            stuecke_.pop_front();
        } else if (!nurStuecke && !teile_.empty()) {
            teil = teile_.front();
            teile_.pop_front();
        } else {
            return;
        }
        ++laufend_;
        // After a failure the rest is only cleared away; read while the lock is held.
        const bool abgebrochen = static_cast<bool>(fehler_);
        sperre.unlock();
        std::exception_ptr fehler;
        try {
            if (!abgebrochen) {
                if (teil)
                    macheTeil_(*teil);
                else
                    komprimiere(a, stufe_);
            }
        } catch (...) {
            fehler = std::current_exception();
        }
        const std::size_t n = a.text ? a.text->size() : 0;
        a = {}; // frees the text before the lock is taken again
        sperre.lock();
        if (fehler && !fehler_) fehler_ = fehler;
        offen_ -= n;
        --laufend_;
        fertig_.notify_all();
    }

    void arbeite()
    {
        std::unique_lock sperre(sperre_);
        for (;;) {
            ++wartende_;
            arbeit_.wait(sperre, [this] { return ende_ || !stuecke_.empty() || !teile_.empty(); });
            --wartende_;
            if (stuecke_.empty() && teile_.empty()) return;
            erledigeEinen(sperre, false);
        }
    }

    const int stufe_;
    unsigned maxHelfer_ = 0;
    std::vector<std::thread> helfer_;
    std::mutex sperre_;
    std::condition_variable arbeit_;
    std::condition_variable fertig_;
    std::deque<Auftrag> stuecke_;
    std::deque<std::size_t> teile_;
    std::function<void(std::size_t)> macheTeil_;
    std::size_t offen_ = 0;    // bytes of text queued or being deflated
    std::size_t laufend_ = 0;  // pieces and parts in work
    std::size_t wartende_ = 0; // helpers waiting for work
    bool ende_ = false;
    std::exception_ptr fehler_;
};

class StueckAusgabe final : public TeilAusgabe
{
  public:
    StueckAusgabe(Kompressor& k, std::deque<Stueck>& stuecke) : kompressor_(k), stuecke_(stuecke) {}

    void weiter() override
    {
        if (text.size() >= kompressionsStueck) gib(false);
    }

    void schliesse() { gib(true); }

  private:
    void gib(bool letztes)
    {
        auto stueck = std::make_shared<const std::string>(std::move(text));
        text = std::string();
        if (!letztes) text.reserve(kompressionsStueck + kompressionsStueck / 4);
        // Pieces are only appended, so the deque keeps the address the helper writes to.
        stuecke_.emplace_back();
        kompressor_.gib({stueck, davor_, letztes, &stuecke_.back()});
        davor_ = std::move(stueck);
    }

    Kompressor& kompressor_;
    std::deque<Stueck>& stuecke_;
    std::shared_ptr<const std::string> davor_;
};

} // namespace

std::vector<KomprimierterTeil> komprimiereTeile(std::size_t anzahl,
                                                const std::function<void(std::size_t, TeilAusgabe&)>& erzeuge,
                                                int stufe, bool gleichzeitig)
{
    std::vector<std::deque<Stueck>> stuecke(anzahl);
    {
        Kompressor kompressor(stufe);
        const auto macheTeil = [&](std::size_t i) {
            StueckAusgabe ausgabe(kompressor, stuecke[i]);
            ausgabe.text.reserve(kompressionsStueck + kompressionsStueck / 4);
            erzeuge(i, ausgabe);
            ausgabe.schliesse();
        };
        if (gleichzeitig)
            kompressor.gibTeile(anzahl, macheTeil);
        else
            for (std::size_t i = 0; i < anzahl; ++i)
                macheTeil(i);
        kompressor.warte();
    }
    std::vector<KomprimierterTeil> teile(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) {
        KomprimierterTeil& t = teile[i];
        std::size_t n = 0;
        for (const Stueck& s : stuecke[i])
            n += s.komprimiert.size();
        t.daten.reserve(n);
        t.crc = crc32(0L, nullptr, 0);
        for (Stueck& s : stuecke[i]) {
            t.daten += s.komprimiert;
            std::string().swap(s.komprimiert);
            t.crc = crc32_combine(t.crc, s.crc, static_cast<z_off_t>(s.laenge));
            t.groesse += s.laenge;
        }
    }
    return teile;
}

} // namespace kwx

#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>

// Where long work shows how far it is and learns whether to stop. The window
// shows a progress dialog; without one, work simply runs to its end.
class Progress {
  public:
    virtual ~Progress() = default;
    // Shows `text` (and done of total, total 0 when unknown); false when the
    // user asked to stop. Work that cannot stop half-way offers no stopping.
    virtual bool Report(const QString& text, std::int64_t done, std::int64_t total,
                        bool stoppable) = 0;
    // The work is over; take the progress display away.
    virtual void Finish() = 0;
    // How often reports are wanted.
    virtual int IntervalMs() const { return 100; }
};

// Reports to a Progress at most once per interval, looking at the clock only
// every few hundred items so that the work itself stays fast.
class ProgressTicker {
  public:
    explicit ProgressTicker(Progress* progress, bool stoppable = true)
        : m_progress(progress), m_stoppable(stoppable) {
        m_clock.start();
    }
    ~ProgressTicker() {
        if (m_reported)
            m_progress->Finish();
    }
    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

    // False once the user has asked to stop.
    bool Tick(std::int64_t done, std::int64_t total, const std::function<QString()>& text) {
        if (!m_progress || ++m_calls % 256 != 0)
            return !m_stopped;
        if (m_clock.elapsed() < m_progress->IntervalMs())
            return !m_stopped;
        m_clock.restart();
        m_reported = true;
        if (!m_progress->Report(text(), done, total, m_stoppable) && m_stoppable)
            m_stopped = true;
        return !m_stopped;
    }
    bool Stopped() const { return m_stopped; }

  private:
    Progress* m_progress;
    bool m_stoppable;
    QElapsedTimer m_clock;
    std::uint64_t m_calls = 0;
    bool m_reported = false;
    bool m_stopped = false;
};

// A count with thousands separators, as progress texts show it: 12,345.
QString GroupedCount(std::int64_t count);

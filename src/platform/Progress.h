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
    // How often reports are wanted: half the 100 ms within which the window
    // must answer, as a report takes time of its own to paint.
    virtual int IntervalMs() const { return 50; }
    // The window has just handled its events (its loop went idle, or a
    // prompt ran its own); the next report is due an interval from now.
    void Answered() { m_sinceAnswered.restart(); }

  private:
    friend class ProgressTicker;
    // Shared by every ticker reporting here, nested ones too (a batch's sort
    // inside the batch), and kept from one piece of work to the next one
    // run without the window answering in between (adding, then marking):
    // the window answered last at its last report or Answered(). One Finish
    // when the outermost ticker ends.
    QElapsedTimer m_sinceAnswered;
    int m_tickers = 0;
    bool m_shown = false;
};

// Reports to a Progress at most once per interval since the window last
// answered, looking at the clock only every few hundred items so that the
// work itself stays fast.
class ProgressTicker {
  public:
    explicit ProgressTicker(Progress* progress, bool stoppable = true)
        : m_progress(progress), m_stoppable(stoppable) {
        if (m_progress && m_progress->m_tickers++ == 0) {
            if (!m_progress->m_sinceAnswered.isValid())
                m_progress->m_sinceAnswered.start();
            m_progress->m_shown = false;
        }
    }
    ~ProgressTicker() {
        if (m_progress && --m_progress->m_tickers == 0 && m_progress->m_shown)
            m_progress->Finish();
    }
    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

    // False once the user has asked to stop.
    bool Tick(std::int64_t done, std::int64_t total, const std::function<QString()>& text) {
        if (!m_progress || ++m_calls % 256 != 0)
            return !m_stopped;
        return Poll(done, total, text);
    }
    // The same, looking at the clock every time: for a thread that waits on
    // work done elsewhere rather than doing it item by item.
    bool Poll(std::int64_t done, std::int64_t total, const std::function<QString()>& text) {
        if (!m_progress || m_progress->m_sinceAnswered.elapsed() < m_progress->IntervalMs())
            return !m_stopped;
        m_progress->m_shown = true;
        if (!m_progress->Report(text(), done, total, m_stoppable) && m_stoppable)
            m_stopped = true;
        m_progress->m_sinceAnswered.restart();  // the report let the window answer
        return !m_stopped;
    }
    bool Stopped() const { return m_stopped; }

  private:
    Progress* m_progress;
    bool m_stoppable;
    std::uint64_t m_calls = 0;
    bool m_stopped = false;
};

// A count with thousands separators, as progress texts show it: 12,345.
QString GroupedCount(std::int64_t count);

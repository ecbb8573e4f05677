#include "TemplateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "Prompts.h"

namespace {
const char kFieldHelp[] =
    "항목: {이름} {확장자} {폴더} {번호} · 날짜: {찍은날짜} {수정날짜} {만든날짜} "
    "(형식은 콜론 뒤에: {찍은날짜:yyyyMMdd_HHmmss}) · 사진: {제조사} {카메라} {렌즈} {가로} "
    "{세로} · 음악: {아티스트} {앨범} {제목} {트랙} {연도} {장르} · 음악과 동영상: {길이} · "
    "중괄호 글자는 {{ }} · 템플릿에 적은 / 는 항목의 폴더 아래에 폴더를 만듭니다";

// The fields the picker lists, each with what it gives for a photo or a song.
struct FieldChoice {
    const char* field;
    const char* example;
};
constexpr FieldChoice kFieldChoices[] = {
    {"{이름}", "지금 바꿀 이름 (확장자 빼고): IMG_0001"},
    {"{확장자}", "점 없는 확장자: jpg"},
    {"{폴더}", "항목이 있는 폴더의 이름: 여행"},
    {"{번호}", "차례로 매기는 번호: 001"},
    {"{찍은날짜:yyyyMMdd_HHmmss}", "찍은 날짜와 시각: 20240501_143012"},
    {"{찍은날짜:yyyyMMdd_HHmmss_zzz}", "1/1000초까지: 20240501_143012_120"},
    {"{찍은날짜:yyyy}/{찍은날짜:MM}/", "연도와 월 폴더로 옮기기: 2024/05/"},
    {"{수정날짜:yyyy-MM-dd}", "수정한 날짜: 2024-05-02"},
    {"{만든날짜:yyyy-MM-dd}", "만든 날짜: 2024-05-01"},
    {"{제조사}", "카메라 제조사: Canon"},
    {"{카메라}", "카메라 모델: EOS R6"},
    {"{렌즈}", "렌즈: RF24-105mm F4 L IS USM"},
    {"{가로}", "가로 픽셀 수: 6000"},
    {"{세로}", "세로 픽셀 수: 4000"},
    {"{아티스트}", "음악의 아티스트: 아이유"},
    {"{앨범}", "앨범: 팔레트"},
    {"{제목}", "제목: 밤편지"},
    {"{트랙}", "트랙 번호 두 자리: 03"},
    {"{연도}", "발표 연도: 2017"},
    {"{장르}", "장르: Ballad"},
    {"{길이}", "음악과 동영상의 길이: 3분07초"},
};

QLineEdit* ShortEdit(const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setMaximumWidth(70);
    return edit;
}
}  // namespace

TemplateDialog::TemplateDialog(TemplateRequest& request, QWidget* parent)
    : QDialog(parent),
      m_request(request),
      m_template(new QLineEdit(request.m_strTemplate, this)),
      m_shift(ShortEdit(request.m_strShift, this)),
      m_start(ShortEdit(request.m_strStart, this)),
      m_step(ShortEdit(request.m_strStep, this)),
      m_digits(ShortEdit(request.m_strDigits, this)),
      m_perFolder(new QCheckBox(QStringLiteral("폴더별로"), this)),
      m_missing(new QComboBox(this)),
      m_pairs(new QCheckBox(QStringLiteral("짝 파일 함께"), this)),
      m_dedupe(new QCheckBox(QStringLiteral("이름이 겹치면 _1, _2 붙이기"), this)),
      m_fields(new QPushButton(this)),
      m_preview(new QPlainTextEdit(this)),
      m_lacking(new QLabel(this)),
      m_error(new QLabel(this)) {
    setWindowTitle(QStringLiteral("정보로 이름 짓기"));
    auto* prompt = new QLabel(
        QStringLiteral("파일이 가진 정보로 이름을 짓습니다. 확장자는 그대로 둡니다."), this);
    auto* help = new QLabel(QString::fromUtf8(kFieldHelp), this);
    help->setWordWrap(true);
    m_shift->setPlaceholderText(QStringLiteral("+9:00"));
    m_perFolder->setChecked(request.m_bPerFolder);
    m_missing->addItems(MissingFieldTexts());
    m_missing->setCurrentIndex(request.m_nMissing);
    m_pairs->setChecked(request.m_bPairs);
    m_pairs->setToolTip(QStringLiteral(
        "한 폴더에서 확장자만 다른 파일(IMG_0001.CR2, IMG_0001.JPG)은 같은 이름을 받습니다."));
    m_dedupe->setChecked(request.m_bDedupe);
    m_dedupe->setToolTip(QStringLiteral(
        "같은 이름을 받는 항목(같은 초에 찍은 사진)이나 이미 있는 이름에는 _1, _2를 붙입니다."));
    m_fields->setText(QStringLiteral("항목 넣기"));
    m_fields->setToolTip(QStringLiteral("고른 항목을 템플릿의 커서 자리에 넣습니다."));
    auto* fieldMenu = new QMenu(m_fields);
    for (const FieldChoice& choice : kFieldChoices) {
        const QString field = QString::fromUtf8(choice.field);
        QAction* action = fieldMenu->addAction(
            QStringLiteral("%1    %2").arg(field, QString::fromUtf8(choice.example)));
        connect(action, &QAction::triggered, this, [this, field] {
            m_template->insert(field);
            m_template->setFocus();
        });
    }
    m_fields->setMenu(fieldMenu);
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setMinimumSize(460, 150);
    m_error->setStyleSheet(QStringLiteral("color: #b00020"));
    m_error->setWordWrap(true);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(QStringLiteral("시작값"), this));
    numbers->addWidget(m_start);
    numbers->addWidget(new QLabel(QStringLiteral("증가값"), this));
    numbers->addWidget(m_step);
    numbers->addWidget(new QLabel(QStringLiteral("자리수"), this));
    numbers->addWidget(m_digits);
    numbers->addWidget(m_perFolder);
    numbers->addStretch();

    auto* form = new QFormLayout;
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(m_template, 1);
    templateRow->addWidget(m_fields);
    form->addRow(QStringLiteral("템플릿"), templateRow);
    form->addRow(QString(), help);
    form->addRow(QStringLiteral("시간 보정"), m_shift);
    form->addRow(QStringLiteral("{번호}"), numbers);
    form->addRow(QStringLiteral("정보가 없으면"), m_missing);
    form->addRow(QString(), m_pairs);
    form->addRow(QString(), m_dedupe);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("미리 보기"), this));
    layout->addWidget(m_preview);
    layout->addWidget(m_lacking);
    layout->addWidget(m_error);
    layout->addWidget(buttons);

    // Keys come in bursts; the preview follows once the burst has been handled.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(0);
    connect(&m_previewTimer, &QTimer::timeout, this, &TemplateDialog::ShowPreview);
    for (QLineEdit* edit : {m_template, m_shift, m_start, m_step, m_digits})
        connect(edit, &QLineEdit::textChanged, this, &TemplateDialog::SchedulePreview);
    connect(m_perFolder, &QCheckBox::toggled, this, &TemplateDialog::SchedulePreview);
    connect(m_pairs, &QCheckBox::toggled, this, &TemplateDialog::SchedulePreview);
    connect(m_dedupe, &QCheckBox::toggled, this, &TemplateDialog::SchedulePreview);
    connect(m_missing, &QComboBox::currentIndexChanged, this, &TemplateDialog::SchedulePreview);
    m_template->setFocus();
    ShowPreview();
}

void TemplateDialog::ReadAnswers(TemplateRequest& into) const {
    into.m_strTemplate = m_template->text();
    into.m_strShift = m_shift->text();
    into.m_strStart = m_start->text();
    into.m_strStep = m_step->text();
    into.m_strDigits = m_digits->text();
    into.m_bPerFolder = m_perFolder->isChecked();
    into.m_nMissing = m_missing->currentIndex();
    into.m_bPairs = m_pairs->isChecked();
    into.m_bDedupe = m_dedupe->isChecked();
}

void TemplateDialog::SchedulePreview() {
    m_previewTimer.start();
}

void TemplateDialog::ShowPreview() {
    if (!m_request.preview)
        return;
    TemplateRequest answers = m_request;
    ReadAnswers(answers);
    const TemplatePreview preview = m_request.preview(answers);
    m_error->setText(preview.error);
    m_error->setVisible(!preview.error.isEmpty());
    m_preview->setPlainText(preview.names.join(u'\n'));
    // The list's colours: a clash as a problem, a missing field as a hint.
    QList<QTextEdit::ExtraSelection> marked;
    for (qsizetype i = 0; i < preview.names.size(); ++i) {
        const bool clashing = size_t(i) < preview.clashing.size() && preview.clashing[i];
        const bool lacking = size_t(i) < preview.lacking.size() && preview.lacking[i];
        if (!clashing && !lacking)
            continue;
        QTextEdit::ExtraSelection line;
        line.cursor = QTextCursor(m_preview->document()->findBlockByNumber(int(i)));
        line.format.setBackground(clashing ? QColor(255, 214, 214) : QColor(226, 234, 250));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        marked.push_back(line);
    }
    m_preview->setExtraSelections(marked);
    m_lacking->setText(QStringLiteral("정보가 없는 항목: %1개").arg(preview.lackingRows));
}

int TemplateDialog::DoModal() {
    if (exec() != QDialog::Accepted)
        return IDCANCEL;
    ReadAnswers(m_request);
    return IDOK;
}

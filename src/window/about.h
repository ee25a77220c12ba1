// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

struct ProgramInfo;

// The About window: the program's name and version, its release date, its
// makers and how to reach them, over the background picture. Its texts are
// the same in every interface language. It is built afresh for every
// opening and destroyed when closed.
class About : public QDialog {
    Q_OBJECT
public:
    explicit About(const ProgramInfo& program, QWidget* parent = nullptr);

    // "DURovoz major.minor.revision"; the revision is written even when 0.
    [[nodiscard]] static QString titleText(const ProgramInfo& program);
    // The fixed texts; lines are joined by a single carriage return.
    static constexpr const char* ReleaseDate = "18.VI.2008";
    [[nodiscard]] static QString makersText();
    [[nodiscard]] static QString contactText();

    // Made with the window, in tab order, and never replaced.
    QLabel* const Label1 = new QLabel(this);
    QPushButton* const Command1 = new QPushButton(this);
    QLabel* const Label2 = new QLabel(this);
    QLabel* const Label3 = new QLabel(this);
    QLabel* const Label4 = new QLabel(this);
    QLabel* const Image1 = new QLabel(this);

    void Command1_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load(const ProgramInfo& program);

    QPixmap m_background;
};

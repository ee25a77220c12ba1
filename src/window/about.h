// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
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

    QPushButton* Command1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;

    void Command1_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load(const ProgramInfo& program);

    QPixmap m_background;
};

;;; eglot_format.el --- Emacs with eglot as a user's editor  -*- lexical-binding: t -*-

;; Emacs (28 and later, eglot 1.9 and later) with kavendor --lsp for
;; Pascal, run as
;;
;;   emacs --batch -l eglot_format.el FILE... FILE:FIRST:LAST...
;;
;; Each file is visited, formatted through eglot and saved: a FILE whole
;; (eglot-format-buffer), a FILE:FIRST:LAST in its lines FIRST to LAST, both
;; counted from 1 (eglot-format on that region).  Then eglot shuts the
;; server down.  The program is the one $KAV_KAVENDOR names.  A failure of
;; eglot, an error, a line in the server's log (it writes one only where
;; something was wrong) or a server that did not end with status 0 by
;; itself ends Emacs with status 1, the reasons on standard error; else it
;; ends with 0.

(require 'eglot)

(prefer-coding-system 'utf-8)
(setq make-backup-files nil)
(add-to-list 'eglot-server-programs
             `(pascal-mode . (,(getenv "KAV_KAVENDOR") "--lsp")))
(add-to-list 'auto-mode-alist '("\\.[iI][nN][cC]\\'" . pascal-mode))

;; eglot deletes the server's process as soon as it has sent exit, before the
;; server can have read it, and so kills it (status 9) whatever the server
;; does.  The server is given the moment it needs to end by itself first,
;; so that its own exit status shows.
(advice-add 'jsonrpc-shutdown :before
            (lambda (connection &rest _)
              (let ((process (jsonrpc--process connection))
                    (deadline (+ (float-time) 5)))
                (while (and (process-live-p process)
                            (< (float-time) deadline))
                  (accept-process-output process 0.1)))))

(defun kav-format (argument)
  "Visit the file ARGUMENT names, format it as it says and save it."
  (let* ((parts (split-string argument ":"))
         (file (car parts))
         (lines (mapcar #'string-to-number (cdr parts))))
    (find-file file)
    (unless (eq major-mode 'pascal-mode) (error "%s is not Pascal" file))
    (unless (eglot-current-server) (call-interactively #'eglot))
    (unless (eglot-managed-p) (error "eglot does not manage %s" file))
    (if (null lines)
        (eglot-format-buffer)
      (eglot-format (save-excursion (goto-char (point-min))
                                    (forward-line (1- (nth 0 lines)))
                                    (point))
                    (save-excursion (goto-char (point-min))
                                    (forward-line (nth 1 lines))
                                    (point))))
    (save-buffer)))

(defun kav-shut-down ()
  "Shut the server down as a user would, and check how it ended."
  (let* ((server (eglot-current-server))
         (process (jsonrpc--process server))
         (log (with-current-buffer (jsonrpc-stderr-buffer server)
                (buffer-string))))
    (unless (string-empty-p log) (error "kavendor --lsp logged: %s" log))
    (eglot-shutdown server)
    (unless (and (eq (process-status process) 'exit)
                 (zerop (process-exit-status process)))
      (error "kavendor --lsp ended %s with status %s"
             (process-status process) (process-exit-status process)))))

(let ((arguments command-line-args-left))
  (setq command-line-args-left nil)
  (condition-case failure
      (progn
        (mapc #'kav-format arguments)
        (kav-shut-down)
        (kill-emacs 0))
    (error
     (message "failed: %s" (error-message-string failure))
     (kill-emacs 1))))

-- Neovim (0.7 and later) as a user's editor with kavendor --lsp for
-- Pascal: each file of the argument list is opened, formatted through
-- vim.lsp.buf.formatting_sync() and written.  The program is the one
-- $KAV_KAVENDOR names.  A message of the client (a formatting that failed,
-- say) or an error ends Neovim with status 1, else it ends with 0.
local complaints = {}
vim.notify = function(message)
  table.insert(complaints, tostring(message))
end

local function format_all()
  local client_id = vim.lsp.start_client({
    name = 'kavendor',
    cmd = { vim.env.KAV_KAVENDOR, '--lsp' },
    root_dir = vim.fn.getcwd(),
  })
  assert(client_id, 'kavendor --lsp did not start')
  for _, file in ipairs(vim.fn.argv()) do
    vim.cmd('edit ' .. vim.fn.fnameescape(file))
    vim.lsp.buf_attach_client(0, client_id)
    assert(vim.wait(10000, function()
      local client = vim.lsp.get_client_by_id(client_id)
      return client ~= nil and client.initialized
    end), 'kavendor --lsp did not answer initialize')
    vim.lsp.buf.formatting_sync(nil, 10000)
    vim.cmd('write')
  end
  vim.lsp.stop_client(client_id)
  assert(vim.wait(10000, function()
    return vim.lsp.client_is_stopped(client_id)
  end), 'kavendor --lsp did not end')
end

local ok, err = pcall(format_all)
if not ok then
  table.insert(complaints, tostring(err))
end
for _, complaint in ipairs(complaints) do
  io.stderr:write(complaint, '\n')
end
vim.cmd(#complaints == 0 and 'qall!' or 'cquit 1')
